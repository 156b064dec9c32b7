/*
 * Adds the fight history to the main window: a button on the panel opens the history window, and a
 * check box added to the settings window switches storing, read from and written to the profile
 * file. Calculated fights go to a background worker, whose completion is queued back to this
 * object, where StoreDone hands the records to the HistoryKeeper and reports failures through
 * say_. Start must run before storing or opening the window, since keeper_ stays null until then.
 * For a followed log, followedStored_ counts the fights already submitted, so each fight is
 * submitted once unless a store fails.
 */
#include "history/history_desk.h"

#include <QCheckBox>
#include <QPushButton>

#include "app/layout_scale.h"
#include "app/screen_fit.h"
#include "fights/shown_results.h"
#include "grid/img_list.h"
#include "history/uHistory.h"
#include "settings/profile_file.h"

namespace tally::ui {
namespace {

// The right-hand column of the panel holds the icon buttons (help, settings); the history's is the
// third, level with "Новый замер" (120-DPI layout units).
// Right of the fight selector, whose entries it adds to.
constexpr QRect kButtonRect{391, 107, 25, 25};
// The settings window grows by one row of a check box for the switch.
constexpr int kSwitchRow = 24;
constexpr int kSwitchLeft = 8;
constexpr int kSwitchWidth = 287;
constexpr int kSwitchHeight = 17;

}  // namespace

HistoryDesk::HistoryDesk(QWidget* mainWindow, QWidget* panel, const ImgList& images, ShownResults& shown,
                         std::function<void(const QString&)> showEntry, Say say)
    : QObject(mainWindow),
      mainWindow_(mainWindow),
      shown_(shown),
      showEntry_(std::move(showEntry)),
      say_(std::move(say)),
      worker_([this] {
          // Queued, so StoreDone runs in this object's thread, not in the one that finished the
          // work.
          QMetaObject::invokeMethod(
              this, [this] { StoreDone(); }, Qt::QueuedConnection);
      }) {
    bHistory_ = new QPushButton(images.icon(ImgList::kOpen), QString(), panel);
    bHistory_->setObjectName(QStringLiteral("bHistory"));
    bHistory_->setGeometry(Scaled(kButtonRect.x()), Scaled(kButtonRect.y()), Scaled(kButtonRect.width()),
                           Scaled(kButtonRect.height()));
    bHistory_->setIconSize(QSize(ImgList::kSize, ImgList::kSize));
    bHistory_->setToolTip(QStringLiteral("История боёв"));
    connect(bHistory_, &QPushButton::clicked, this, &HistoryDesk::OpenWindow);
}

HistoryDesk::~HistoryDesk() {
    // A program ended without closing its window still keeps the fights it calculated.
    worker_.WaitIdle();
    StoreDone(false);
}

void HistoryDesk::Start(const QString& settingsFile, const std::filesystem::path& appDir) {
    // A missing key reads as 1, so storing is on by default.
    keep_ = ProfileFile(settingsFile).ReadInteger(kHistorySection, kKeepKey, 1) != 0;
    if (cbKeep_)
        cbKeep_->setChecked(keep_);
    keeper_ = std::make_unique<HistoryKeeper>(appDir / HistoryKeeper::kFileName);
    for (const std::string& message : keeper_->Open())
        say_(message);
}

void HistoryDesk::AttachSettings(QWidget* settingsWindow) {
    // Without a window there is nothing to extend, and a second call would grow the window by
    // another row.
    if (!settingsWindow || cbKeep_)
        return;
    const int top = settingsWindow->height();
    settingsWindow->resize(settingsWindow->width(), top + Scaled(kSwitchRow));
    cbKeep_ = new QCheckBox(QStringLiteral("Сохранять бои в историю"), settingsWindow);
    cbKeep_->setObjectName(QStringLiteral("cbKeepHistory"));
    // Subtracting the box height from the row and halving centres the 17-unit box in the 24-unit
    // row.
    cbKeep_->setGeometry(Scaled(kSwitchLeft), top + Scaled(kSwitchRow - kSwitchHeight) / 2,
                         Scaled(kSwitchWidth), Scaled(kSwitchHeight));
    cbKeep_->setChecked(keep_);
    // Toggling only changes keep_; it reaches the file in SaveSettings.
    connect(cbKeep_, &QCheckBox::toggled, this, [this](bool on) { keep_ = on; });
}

void HistoryDesk::SetKeep(bool keep) {
    keep_ = keep;
    if (cbKeep_)
        cbKeep_->setChecked(keep);
}

void HistoryDesk::SaveSettings(const QString& settingsFile) {
    ProfileFile file(settingsFile);
    // A file of a user who never switched storing off keeps the keys it always had.
    if (keep_ && file.ReadString(kHistorySection, kKeepKey, QString()).isEmpty())
        return;
    // Reached when storing is off or the key is already in the file.
    file.WriteInteger(kHistorySection, kKeepKey, keep_ ? 1 : 0);
}

history::CalculatedFights HistoryDesk::Calculation(const AnalysisTables& tables, const AppSettings& settings,
                                                   std::int64_t gap) const {
    history::CalculatedFights calculation;
    // The calculation points at the shown fights, notes and tables rather than holding them.
    calculation.log = shown_.LogPath();
    calculation.fights = &shown_.Fights();
    calculation.notes = &shown_.Notes();
    calculation.lists = &tables;
    calculation.settings = settings;
    calculation.hideMobs = tables.mtList.IsFiltered();
    calculation.gap = gap;
    return calculation;
}

void HistoryDesk::StoreCalculation(const AnalysisTables& tables, const AppSettings& settings,
                                   std::int64_t gap) {
    // A calculation without fights has nothing to store.
    if (!keep_ || !keeper_ || shown_.Fights().empty())
        return;
    worker_.Submit(history::CopyForRecording(Calculation(tables, settings, gap)), false);
}

void HistoryDesk::StoreBeforeClearing(const AnalysisTables& tables, const AppSettings& settings,
                                      std::int64_t gap) {
    // Pending background stores finish before this one, which runs at once because the tables are
    // about to be cleared.
    Finish();
    if (!keep_ || !keeper_)
        return;
    if (const auto failure = keeper_->StoreFights(Calculation(tables, settings, gap), true))
        say_(*failure);
    if (window_ && window_->isVisible())
        window_->Refresh();
}

void HistoryDesk::StoreFollowedFights(const AnalysisTables& tables, const AppSettings& settings,
                                      std::int64_t gap, bool finishedOnly) {
    const std::size_t fights = shown_.Fights().size();
    // finishedOnly leaves out the last fight, still in progress. With 5 fights and 2 stored, over
    // is 4, and fights 2 and 3 are submitted.
    const std::size_t over = finishedOnly && fights > 0 ? fights - 1 : fights;
    // Fewer fights than stored: the log was started anew.
    if (over < followedStored_)
        followedStored_ = 0;
    if (!keep_ || !keeper_ || over == followedStored_)
        return;
    history::CalculatedFights calculation = Calculation(tables, settings, gap);
    calculation.first = followedStored_;
    calculation.end = over;
    worker_.Submit(history::CopyForRecording(calculation), true);
    // Advanced on submission; StoreDone sets it back to 0 if the store fails.
    followedStored_ = over;
}

void HistoryDesk::Finish() {
    // A long log's fights take seconds: the status bar says what the window waits for.
    if (!worker_.Idle()) {
        say_(kStoringFights);
        // Repaints so the message shows before the blocking wait.
        mainWindow_->repaint();
    }
    worker_.WaitIdle();
    StoreDone();
}

void HistoryDesk::StoreDone(bool say) {
    if (!keeper_)
        return;
    bool stored = false;
    for (history::RecordWorker::Done& done : worker_.TakeDone()) {
        std::optional<std::string> failure;
        if (done.error) {
            // A worker error becomes a failure message with the store-failed prefix.
            failure = HistoryKeeper::kStoreFailed + *done.error;
        } else {
            failure = keeper_->StoreRecords(std::move(done.fights), done.onlyMissing);
            stored = true;
        }
        if (!failure)
            continue;
        // The followed fights are tried again, all of them, with the next that ends.
        if (done.onlyMissing)
            followedStored_ = 0;
        if (say)
            say_(*failure);
    }
    // The open window is refreshed only when something reached the keeper and messages are on.
    if (stored && say && window_ && window_->isVisible())
        window_->Refresh();
}

void HistoryDesk::OpenWindow() {
    if (!keeper_)
        return;
    // The window is made once, on first opening, and reused afterwards.
    if (!window_)
        window_ = new TfHistory(
            *keeper_,
            [this](const history::FightRecord& record) {
                // A record chosen in the window is shown in the main grid, and showEntry_ adds its
                // entry to the fight selector.
                shown_.ShowStoredFight(record);
                if (showEntry_)
                    showEntry_(StoredFightEntry(record));
            },
            mainWindow_);
    PlaceOverFirstTime(*window_, *mainWindow_);
    window_->Refresh();
    window_->show();
    window_->raise();
}

}  // namespace tally::ui
