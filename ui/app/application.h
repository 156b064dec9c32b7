#pragma once
// The desktop program's start-up: the six windows created once, in order (main window, reference
// lists, settings, help, statistics, the fight's breakdown), each running its creation handler, with
// only the main window shown. The character chosen in the main grid is shown in the statistics window
// and the breakdown. Closing the main window saves the settings and ends the program.

#include <QString>
#include <memory>

#include "settings/settings_store.h"
#include "tallyscope/analysis_run.h"

namespace tally::ui {

class CharacterLink;
class MiniMeter;
class TfAbout;
class TfAdvanced;
class TfBreakdown;
class TfMain;
class TfSettings;
class TfStat;

class Application {
  public:
    // appDir: the directory of the settings file and the reference lists (the current directory at
    // start-up).
    explicit Application(const QString& appDir);
    ~Application();

    void ShowMainWindow();

    AppSettings& settings() { return settings_; }
    FightSettings& fightSettings() { return fightSettings_; }
    TfMain& fMain() { return *fMain_; }
    TfStat& fStat() { return *fStat_; }
    TfSettings& fSettings() { return *fSettings_; }
    TfAbout& fAbout() { return *fAbout_; }
    TfAdvanced& fAdvanced() { return *fAdvanced_; }
    MiniMeter& miniMeter() { return *miniMeter_; }
    TfBreakdown& fBreakdown() { return *fBreakdown_; }

  private:
    AppSettings settings_;
    FightSettings fightSettings_;
    std::unique_ptr<TfMain> fMain_;
    std::unique_ptr<TfStat> fStat_;
    std::unique_ptr<TfSettings> fSettings_;
    std::unique_ptr<TfAbout> fAbout_;
    std::unique_ptr<TfAdvanced> fAdvanced_;
    // Last, so that it goes first: it listens to the main window's results.
    std::unique_ptr<TfBreakdown> fBreakdown_;
    // Let go of before the windows it links.
    std::unique_ptr<CharacterLink> characterLink_;
    // Reads the main window's tables: let go of first.
    std::unique_ptr<MiniMeter> miniMeter_;
};

}  // namespace tally::ui
