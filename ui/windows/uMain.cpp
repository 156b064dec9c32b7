#include "windows/uMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "app/handler_guard.h"
#include "app/layout_font.h"
#include "app/layout_scale.h"
#include "app/outer_placement.h"
#include "app/run_progress.h"
#include "fights/fight_selector.h"
#include "grid/db_grid.h"
#include "history/history_desk.h"
#include "live/follow_controller.h"
#include "live/log_watch.h"
#include "minimeter/meter_look.h"
#include "minimeter/mini_meter.h"
#include "models/data_link.h"
#include "tallyscope/damage_report.h"
#include "tallyscope/platform.h"
#include "tallyscope/reference_tables.h"
#include "windows/clickable_label.h"
#include "windows/panel_stretch.h"
#include "windows/uAbout.h"
#include "windows/uAdvanced.h"
#include "windows/uSettings.h"
#include "windows/uStat.h"

namespace tally::ui {
namespace {

// The window's layout, for 120 pixels per inch.
constexpr QSize kClientSize{425, 581};
constexpr QPoint kInitialPosition{960, 228};
constexpr int kPanelHeight = 137;
constexpr int kProgressBarHeight = 21;
constexpr int kStatusBarHeight = 23;
// The smallest outer size the window may take, in screen pixels.
constexpr QSize kMinimumOuterSize{kMainWindowMinWidth, kMainWindowMinHeight};

constexpr char kCaption[] = "Tallyscope — измеритель урона по чат-логу Aion";

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QIcon& icon,
                        const QRect& layoutRect) {
    auto* button = new QPushButton(icon, text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(Scaled(layoutRect.x()), Scaled(layoutRect.y()), Scaled(layoutRect.width()),
                        Scaled(layoutRect.height()));
    button->setIconSize(QSize(ImgList::kSize, ImgList::kSize));
    if (!text.isEmpty())
        button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 5px;"));
    return button;
}

std::filesystem::path PathFromBox(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return platform::PathFromUtf8(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

TfMain::TfMain(AppSettings& settings, FightSettings& fightSettings, const QString& appDir, QWidget* parent)
    : QMainWindow(parent), settings_(settings), fightSettings_(fightSettings), appDir_(appDir) {
    setObjectName(QStringLiteral("fMain"));
    BuildLayout();
    FormCreate();
}

TfMain::~TfMain() {
    // The grid follows mtList and draws the icon strip, members of this window that are gone by the time
    // QWidget deletes the children: the grid has to let go of them first.
    delete DBGrid_;
}

void TfMain::BuildLayout() {
    setFont(LayoutFont(QStringLiteral("MS Sans Serif"), 13));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel_ = new QWidget(central);
    Panel_->setObjectName(QStringLiteral("Panel"));
    Panel_->setFixedHeight(Scaled(kPanelHeight));
    eFN_ = new QLineEdit(Panel_);
    eFN_->setObjectName(QStringLiteral("eFN"));
    eFN_->setGeometry(Scaled(24), Scaled(16), Scaled(201), Scaled(24));
    eFN_->setPlaceholderText(QStringLiteral("Путь к чат-логу игры (Chat.log)"));
    bOpen_ = MakeButton(Panel_, "bOpen", QStringLiteral("Открыть..."), images_.icon(ImgList::kOpen),
                        {240, 16, 145, 25});
    bHelp_ = MakeButton(Panel_, "bHelp", {}, images_.icon(ImgList::kQuestion), {391, 16, 25, 25});
    bHelp_->setToolTip(QStringLiteral("Справка"));
    bCalc_ = MakeButton(Panel_, "bCalc", QStringLiteral("Расчитать"), images_.icon(ImgList::kCalculate),
                        {24, 48, 146, 25});
    bCopy_ = MakeButton(Panel_, "bCopy", {}, images_.icon(ImgList::kCopy), {192, 48, 25, 25});
    bCopy_->setToolTip(QStringLiteral("Скопировать в буфер обмена"));
    bClear_ = MakeButton(Panel_, "bClear", QStringLiteral("Очистить лог"), images_.icon(ImgList::kClear),
                         {240, 48, 145, 25});
    bSettings_ = MakeButton(Panel_, "bSettings", {}, images_.icon(ImgList::kSettings), {391, 48, 25, 25});
    bSettings_->setToolTip(QStringLiteral("Настройки"));
    // Following the log: the switch under the calculate button, the new measurement under the clear
    // button, the two things a player uses while the game writes.
    cbFollow_ = new QCheckBox(QStringLiteral("Следить за логом"), Panel_);
    cbFollow_->setObjectName(QStringLiteral("cbFollow"));
    // As wide as the free space up to the new-measurement button, so that a wider font than the
    // layout's (as under Wine) still shows the whole caption.
    cbFollow_->setGeometry(Scaled(24), Scaled(80), Scaled(208), Scaled(25));
    bNewMeasure_ = MakeButton(Panel_, "bNewMeasure", QStringLiteral("Новый замер"),
                              images_.icon(ImgList::kCalculate), {240, 80, 145, 25});
    bNewMeasure_->setToolTip(QStringLiteral("Текущий бой считает только то, что игра запишет дальше"));
    bNewMeasure_->setEnabled(false);
    // The mini-meter's switch, under the settings button: with click-through on it is the way back.
    bMiniMeter_ = MakeButton(Panel_, "bMiniMeter", {}, MeterButtonIcon(ImgList::kSize), {391, 80, 25, 25});
    bMiniMeter_->setToolTip(QStringLiteral("Мини-метр"));
    bMiniMeter_->setAccessibleName(QStringLiteral("Мини-метр"));
    watch_ = new LogWatch(this);
    lUpdate_ = new ClickableLabel(Panel_);
    lUpdate_->setObjectName(QStringLiteral("lUpdate"));
    lUpdate_->setText(QStringLiteral("Версия программы:"));
    lUpdate_->setGeometry(Scaled(24), Scaled(111), Scaled(126), Scaled(16));
    lUpdate_->setCursor(Qt::PointingHandCursor);
    // The fight selector takes the free space right of the version label, centred on the label's line:
    // from under the copy button to the buttons of the fight's breakdown and of the history, which
    // stand right of it under the right column, and wider with a wider window.
    const int stretchWidth = std::max(Scaled(kClientSize.width()), kMinimumOuterSize.width());
    bBreakdown_ = MakeButton(Panel_, "bBreakdown", {}, {}, {363, 107, 25, 25});
    cmbFights_ = new FightSelector(Panel_);
    cmbFights_->setObjectName(QStringLiteral("cmbFights"));
    cmbFights_->setGeometry(Scaled(192), Scaled(108), Scaled(165), Scaled(23));
    cmbFights_->StretchToParent(Scaled(165), stretchWidth - Scaled(357));
    history_ = new HistoryDesk(
        this, Panel_, images_, shown_, [this](const QString& entry) { cmbFights_->ShowStoredFight(entry); },
        [this](std::string_view text) { progress_->ShowStatus(text); });
    // A wider window gives the path box the room a real path to the game's folder takes; the buttons
    // right of it keep their distance from the right edge, and those under them stay in their column.
    // Up to the width of the smallest window every control stands where the layout puts it.
    auto* stretch = new PanelStretch(Panel_, stretchWidth);
    stretch->Stretch(eFN_);
    for (QWidget* rightColumn :
         {static_cast<QWidget*>(bOpen_), static_cast<QWidget*>(bHelp_), static_cast<QWidget*>(bClear_),
          static_cast<QWidget*>(bSettings_), static_cast<QWidget*>(bNewMeasure_),
          static_cast<QWidget*>(bMiniMeter_), static_cast<QWidget*>(bBreakdown_),
          static_cast<QWidget*>(history_->button())})
        stretch->KeepAtRightEdge(rightColumn);
    // The hidden box that carries the clipboard report; it never shows.
    CBuf_ = new QPlainTextEdit(Panel_);
    CBuf_->setObjectName(QStringLiteral("CBuf"));
    CBuf_->setGeometry(0, 0, Scaled(17), Scaled(17));
    CBuf_->setVisible(false);
    column->addWidget(Panel_);

    DBGrid_ = new DBGrid(tables_.mtList, images_, central);
    DBGrid_->setObjectName(QStringLiteral("DBGrid"));
    column->addWidget(DBGrid_, 1);
    shown_.AttachMainGrid(DBGrid_);

    ProgressBar_ = new QProgressBar(central);
    ProgressBar_->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar_->setFixedHeight(Scaled(kProgressBarHeight));
    ProgressBar_->setRange(0, 100);
    ProgressBar_->setValue(0);
    ProgressBar_->setTextVisible(false);
    column->addWidget(ProgressBar_);
    setCentralWidget(central);

    Status_ = new QStatusBar(this);
    Status_->setObjectName(QStringLiteral("Status"));
    Status_->setFixedHeight(Scaled(kStatusBarHeight));
    Status_->setSizeGripEnabled(true);
    statusPanel_ = new QLabel(Status_);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel"));
    Status_->addWidget(statusPanel_, 1);
    setStatusBar(Status_);
    progress_ = std::make_unique<RunProgress>(statusPanel_, ProgressBar_, DBGrid_);
    following_ = new FollowController(*watch_, shown_, *cmbFights_, *bNewMeasure_, *progress_, tables_, this);
    // The history keeps each followed fight once the next one starts, and every one when following stops.
    connect(following_, &FollowController::refreshed, this,
            [this] { history_->StoreFollowedFights(tables_, settings_, fightSettings_.fightGap, true); });
    connect(following_, &FollowController::stopped, this,
            [this] { history_->StoreFollowedFights(tables_, settings_, fightSettings_.fightGap, false); });

    // Tab order: the grid, then the panel's controls in the layout's order; the bars take no focus.
    ProgressBar_->setFocusPolicy(Qt::NoFocus);
    Status_->setFocusPolicy(Qt::NoFocus);
    QWidget* order[] = {DBGrid_,    eFN_,   CBuf_,  bCalc_,    bCopy_,       bClear_,
                        bSettings_, bOpen_, bHelp_, cbFollow_, bNewMeasure_, cmbFights_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The first keyboard focus is where the tab order starts.
    DBGrid_->setFocus();

    // The layout's placement: the client area at its size, the frame's corner at the initial position; the
    // outer size follows once the frame is known, unless the settings file gives one.
    placement_ = new OuterPlacement(this);
    placement_->SetMinimumOuterSize(kMinimumOuterSize);
    const QSize client(Scaled(kClientSize.width()), Scaled(kClientSize.height()));
    placement_->Place(
        [client](const QMargins& frame) { return QRect(kInitialPosition, client.grownBy(frame)); });

    connect(bOpen_, &QPushButton::clicked, this, &TfMain::bOpenClick);
    connect(bCalc_, &QPushButton::clicked, this, &TfMain::bCalcClick);
    connect(bClear_, &QPushButton::clicked, this, &TfMain::bClearClick);
    connect(bCopy_, &QPushButton::clicked, this, &TfMain::bCopyClick);
    connect(bHelp_, &QPushButton::clicked, this, &TfMain::bHelpClick);
    connect(bSettings_, &QPushButton::clicked, this, &TfMain::bSettingsClick);
    connect(lUpdate_, &ClickableLabel::clicked, this, &TfMain::lUpdateClick);
    connect(cmbFights_, &FightSelector::fightChosen, this, &TfMain::cmbFightsSelect);
    connect(cmbFights_, &FightSelector::currentFightChosen, this, &TfMain::cmbFightsSelectCurrent);
    connect(cbFollow_, &QCheckBox::clicked, this, &TfMain::cbFollowClick);
    connect(bNewMeasure_, &QPushButton::clicked, this, &TfMain::bNewMeasureClick);
    connect(eFN_, &QLineEdit::editingFinished, this, &TfMain::FollowPathOfBox);
    connect(eFN_, &QLineEdit::returnPressed, this, &TfMain::bCalcClick);
}

void TfMain::FormCreate() {
    Guarded(this, [this] {
        setWindowTitle(QString::fromUtf8(kCaption));
        lUpdate_->setText(QString::fromUtf8(kVersionText));
        lUpdate_->adjustSize();  // the label grows with its caption
        // A wider font than the layout's (as under Wine) makes the caption reach into the selector.
        if (lUpdate_->geometry().right() + Scaled(8) > cmbFights_->x())
            cmbFights_->MoveLeftEdgeTo(lUpdate_->geometry().right() + Scaled(8));
        settingsFile_ = SettingsFilePath(appDir_);
        LoadSettings(settingsFile_, *this, settings_);
        LoadFightSettings(settingsFile_, fightSettings_);
        history_->Start(settingsFile_, PathFromBox(appDir_));
        LoadReferenceTables(tables_.mtDots, tables_.mtSkills, PathFromBox(appDir_));
    });
}

void TfMain::AttachWindows(TfStat* stat, TfSettings* settingsWindow, TfAbout* about, TfAdvanced* advanced) {
    fStat_ = stat;
    fSettings_ = settingsWindow;
    fAbout_ = about;
    fAdvanced_ = advanced;
    history_->AttachSettings(settingsWindow);
    shown_.AttachStatistics(advanced);
    progress_->AttachWindows(stat, advanced);
    // Following starts once every window it shows in is there.
    cbFollow_->setChecked(fightSettings_.follow);
    if (fightSettings_.follow)
        Guarded(this, [this] { following_->Start(PathFromBox(eFN_->text()), settings_, fightSettings_); });
}

void TfMain::FormClose() {
    Guarded(this, [this] {
        if (watch_->IsFollowing())
            history_->StoreFollowedFights(tables_, settings_, fightSettings_.fightGap, false);
        history_->Finish();
        SaveSettings(settingsFile_, *this, settings_);
        SaveFightSettings(settingsFile_, fightSettings_);
        if (miniMeter_)
            miniMeter_->Save(settingsFile_);
        history_->SaveSettings(settingsFile_);
    });
}

void TfMain::closeEvent(QCloseEvent* event) {
    // Closing tears the tables down; while a run fills them the close waits for the run to end.
    if (running_) {
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfMain::bOpenClick() {
    Guarded(this, [this] {
        const QString chosen = ChooseLogFile(this, lastChosenFile_);
        if (chosen.isEmpty())
            return;
        lastChosenFile_ = chosen;
        eFN_->setText(chosen);
        FollowPathOfBox();
    });
}

void TfMain::bCalcClick() {
    if (running_)
        return;
    const std::filesystem::path log = PathFromBox(eFN_->text());
    FightSplitter splitter(fightSettings_.fightGap);
    KnowledgeNotes notes;
    RunAnalysis([&] {
        // The last calculation's fights go with the tables they came from.
        ListFights(log, {});
        RunScope scope;
        scope.fights = &splitter;
        scope.notes = &notes;
        try {
            AnalysisRun(log, tables_, settings_, *progress_, scope);
        } catch (...) {
            // The fights found up to the line that stopped the run; each one's own run reads its bytes anew.
            ListFights(log, splitter.Fights(), std::move(notes));
            throw;
        }
        ListFights(log, splitter.Fights(), std::move(notes));
    });
    history_->StoreCalculation(tables_, settings_, fightSettings_.fightGap);
    FollowPathOfBox();
}

void TfMain::cmbFightsSelect(int fight) {
    if (running_)
        return;
    if (fight < 0) {
        shown_.ShowWholeLog();
        // While following, the whole log's tables are derived only when shown: bring them up to date.
        if (watch_->IsFollowing())
            Guarded(this, [this] { shown_.ShowFollowed(*watch_->Analysis(), watch_->Path()); });
        return;
    }
    RunAnalysis([&] { shown_.ShowFight(static_cast<std::size_t>(fight), settings_, *progress_); });
}

void TfMain::cmbFightsSelectCurrent() {
    if (running_ || !watch_->Analysis())
        return;
    Guarded(this, [this] { shown_.ShowCurrentFight(*watch_->Analysis()); });
}

void TfMain::cbFollowClick(bool on) {
    Guarded(this, [this, on] {
        fightSettings_.follow = on;
        if (on)
            following_->Start(PathFromBox(eFN_->text()), settings_, fightSettings_);
        else
            following_->Stop();
    });
}

void TfMain::bNewMeasureClick() {
    Guarded(this, [this] { following_->StartNewMeasurement(); });
}

void TfMain::FollowPathOfBox() {
    Guarded(this, [this] { following_->FollowPath(PathFromBox(eFN_->text()), settings_, fightSettings_); });
}

void TfMain::ListFights(const std::filesystem::path& logPath, std::vector<Fight> fights,
                        KnowledgeNotes notes) {
    // A calculation or a clear after following has stopped leaves nothing of the followed log to show.
    if (!watch_->IsFollowing())
        cmbFights_->SetCurrentFightEntry(false);
    shown_.SetFights(logPath, std::move(fights), std::move(notes));
    cmbFights_->SetFights(shown_.Fights());
}

void TfMain::RunAnalysis(const std::function<void()>& run) {
    running_ = true;
    following_->SetRunning(true);
    bCalc_->setEnabled(false);
    bClear_->setEnabled(false);
    cmbFights_->setEnabled(false);
    cbFollow_->setEnabled(false);
    progress_->Begin();
    Guarded(this, [&] {
        try {
            run();
        } catch (...) {
            // The run stopped at a line: show what was booked and say so before the error box.
            progress_->ShowPosition();
            progress_->SetDataViewEnabled(DataView::ReferenceList, true);
            progress_->SetDataViewEnabled(DataView::MainGrid, true);
            progress_->ShowStatus(RunProgress::kRunStopped);
            throw;
        }
    });
    progress_->ShowPosition();
    running_ = false;
    if (mobsHiddenAfterRun_) {
        shown_.SetMobsHidden(*mobsHiddenAfterRun_);
        mobsHiddenAfterRun_.reset();
    }
    bCalc_->setEnabled(true);
    bClear_->setEnabled(true);
    cmbFights_->setEnabled(true);
    cbFollow_->setEnabled(true);
    following_->SetRunning(false);
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        close();
    }
}

void TfMain::SetMobsHidden(bool hidden) {
    if (running_) {
        mobsHiddenAfterRun_ = hidden;
        return;
    }
    shown_.SetMobsHidden(hidden);
}

void TfMain::bClearClick() {
    if (running_)
        return;
    Guarded(this, [this] {
        history_->StoreBeforeClearing(tables_, settings_, fightSettings_.fightGap);
        // The fights were parts of the log that is being deleted: only the whole log's table is left,
        // empty.
        ListFights({}, {});
        tables_.mtList.Clear();
        progress_->SetProgressPosition(0);
        const unsigned long code = platform::DeleteFileReportingError(PathFromBox(eFN_->text()));
        following_->LogCleared();
        if (code == 0) {
            progress_->ShowStatus(kCleared);
            return;
        }
        progress_->ShowStatus(std::string(kClearFailed) + std::to_string(code));
        ShowMessageBox(
            {this, QStringLiteral("Error"), QString::fromUtf8(kNotDeleted), QMessageBox::Critical, true});
    });
}

void TfMain::bCopyClick() {
    Guarded(this, [this] {
        const QString report = QString::fromStdString(shown_.Report());
        CBuf_->setPlainText(report);
        QGuiApplication::clipboard()->setText(report);
    });
}

void TfMain::bHelpClick() {
    Guarded(this, [this] {
        if (fAbout_)
            fAbout_->ShowBeside(OuterGeometry());
    });
}

void TfMain::bSettingsClick() {
    Guarded(this, [this] {
        if (fSettings_)
            fSettings_->ToggleShown(OuterGeometry());
    });
}

void TfMain::lUpdateClick() {
    Guarded(this, [this] { openUrl_(QUrl(QString::fromLatin1(kHomePageAddress))); });
}

QRect TfMain::OuterGeometry() const {
    return placement_->Outer();
}

int TfMain::Top() const {
    return OuterGeometry().top();
}
int TfMain::Left() const {
    return OuterGeometry().left();
}
int TfMain::Width() const {
    return OuterGeometry().width();
}
int TfMain::Height() const {
    return OuterGeometry().height();
}
// A value that is already the window's changes nothing, so that a key missing from the settings file
// leaves the layout's placement as it is. Each side changes the rectangle asked for, not the one fitted
// onto the screens, so that the last one set decides where the window goes.
void TfMain::SetTop(int top) {
    const QRect asked = placement_->Asked();
    if (top != asked.top())
        placement_->PlaceAt(asked.translated(0, top - asked.top()));
}
void TfMain::SetLeft(int left) {
    const QRect asked = placement_->Asked();
    if (left != asked.left())
        placement_->PlaceAt(asked.translated(left - asked.left(), 0));
}
void TfMain::SetWidth(int width) {
    const QRect asked = placement_->Asked();
    width = std::max(width, kMinimumOuterSize.width());
    if (width != asked.width())
        placement_->PlaceAt(QRect(asked.topLeft(), QSize(width, asked.height())));
}
void TfMain::SetHeight(int height) {
    const QRect asked = placement_->Asked();
    height = std::max(height, kMinimumOuterSize.height());
    if (height != asked.height())
        placement_->PlaceAt(QRect(asked.topLeft(), QSize(asked.width(), height)));
}
QString TfMain::PathText() const {
    return eFN_->text();
}
void TfMain::SetPathText(const QString& text) {
    eFN_->setText(text);
}

}  // namespace tally::ui
