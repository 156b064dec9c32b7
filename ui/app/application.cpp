/*
 * Builds each window of the desktop program once, main window first, because the statistics,
 * advanced, breakdown and mini-meter windows take its analysis tables, images, grid, shown results
 * or geometry. The settings window gets hooks that reach the main and statistics windows through
 * this, so it is built after both. All windows but the main one are kept from quitting the program
 * on close and are then handed to the main window. The mini-meter is wired last: to the main
 * window's button, to a panel in the settings window and to the follow controller's refresh, and
 * then it loads its state from the settings file.
 */
#include "app/application.h"

#include "breakdown/breakdown_icon.h"
#include "breakdown/breakdown_window.h"
#include "grid/db_grid.h"
#include "live/follow_controller.h"
#include "minimeter/mini_meter.h"
#include "minimeter/mini_meter_switches.h"
#include "models/data_link.h"
#include "windows/character_link.h"
#include "windows/uAbout.h"
#include "windows/uAdvanced.h"
#include "windows/uMain.h"
#include "windows/uSettings.h"
#include "windows/uStat.h"

#include <QPushButton>

namespace tally::ui {

Application::Application(const QString& appDir) {
    fMain_ = std::make_unique<TfMain>(settings_, fightSettings_, appDir);
    AnalysisTables& tables = fMain_->tables();
    fStat_ = std::make_unique<TfStat>(tables.mtSkills, tables.mtDots, fMain_->images());

    // fMain_ and fStat_ are both set before these lambdas are built; each lambda reads them
    // through this when it is called.
    SettingsWindowHooks hooks;
    hooks.setDotColumnsVisible = [this](bool visible) { fMain_->grid()->setDotColumnsVisible(visible); };
    hooks.setMobsHidden = [this](bool hidden) { fMain_->SetMobsHidden(hidden); };
    hooks.showSkillList = [this] { fStat_->ShowSkillList(fMain_->OuterGeometry()); };
    hooks.showDotList = [this] { fStat_->ShowDotList(fMain_->OuterGeometry()); };
    fSettings_ = std::make_unique<TfSettings>(settings_, fightSettings_, std::move(hooks));

    fAbout_ = std::make_unique<TfAbout>();
    fAdvanced_ = std::make_unique<TfAdvanced>(tables.mtAdv, fMain_->images());
    // The advanced window is set up from the main window's outer rectangle, so fMain_ must already
    // exist.
    fAdvanced_->FormCreate(fMain_->OuterGeometry());
    characterLink_ = std::make_unique<CharacterLink>(fMain_->grid());
    // A character chosen in the main grid is passed by name to the advanced window.
    characterLink_->AddFollower([this](const QString& name) { fAdvanced_->SelectCharacter(name); });

    fBreakdown_ = std::make_unique<TfBreakdown>(fMain_->shownResults(), tables, settings_, fMain_->logWatch(),
                                                fMain_->grid(), fMain_->images());
    QPushButton* breakdown = fMain_->breakdownButton();
    breakdown->setIcon(BreakdownIcon());
    breakdown->setToolTip(QStringLiteral("Разбор боя: урон по целям и график ДПС"));
    // With fBreakdown_ as the context object, Qt drops this connection once the breakdown window
    // is destroyed.
    QObject::connect(breakdown, &QPushButton::clicked, fBreakdown_.get(), [this] { fBreakdown_->ShowFor(); });

    // Only the main window keeps the program running: closing it ends the program even while an
    // auxiliary window is open.
    for (QWidget* window : {static_cast<QWidget*>(fStat_.get()), static_cast<QWidget*>(fSettings_.get()),
                            static_cast<QWidget*>(fAbout_.get()), static_cast<QWidget*>(fAdvanced_.get()),
                            static_cast<QWidget*>(fBreakdown_.get())})
        window->setAttribute(Qt::WA_QuitOnClose, false);
    fMain_->AttachWindows(fStat_.get(), fSettings_.get(), fAbout_.get(), fAdvanced_.get());

    miniMeter_ = std::make_unique<MiniMeter>(fMain_->shownResults(), *fMain_->grid()->characterModel(),
                                             fMain_->images(), [this] { fMain_->bCopyClick(); });
    miniMeter_->AttachButton(fMain_->miniMeterButton());
    fSettings_->AppendPanel(new MiniMeterSwitches(*miniMeter_), MiniMeterSwitches::kLayoutHeight);
    fMain_->AttachMiniMeter(miniMeter_.get());
    // The follow pass that refreshes the main grid refreshes the mini-meter too.
    QObject::connect(&fMain_->following(), &FollowController::refreshed, miniMeter_.get(),
                     &MiniMeter::Refresh);
    miniMeter_->Load(fMain_->settingsFilePath());
}

// Defined here, where every window type is complete, because unique_ptr needs the full type to
// delete each member.
Application::~Application() = default;

void Application::ShowMainWindow() {
    fMain_->show();
}

}  // namespace tally::ui
