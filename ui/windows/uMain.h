#pragma once
// The main window: the path of the chat log, the calculate, clear, copy, help and settings buttons,
// the follow switch and the new-measurement button, the fight selector, the result grid over mtList
// (or over the chosen fight's table), the progress bar and the status bar. It owns the four tables and
// the icon strip for the life of the program, lays its controls out and hands their clicks over: the
// analysis runs report through RunProgress, and following the log is FollowController's.

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "fights/shown_results.h"
#include "grid/img_list.h"
#include "settings/settings_store.h"
#include "tallyscope/analysis_run.h"
#include "windows/home_page.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace tally::ui {

class ClickableLabel;
class DBGrid;
class FightSelector;
class FollowController;
class HistoryDesk;
class LogWatch;
class MiniMeter;
class RunProgress;
class OuterPlacement;
class TfAbout;
class TfAdvanced;
class TfSettings;
class TfStat;

class TfMain final : public QMainWindow, public MainWindowSide {
    Q_OBJECT

  public:
    // Creates the window and runs its creation handler: caption, version label, settings file and
    // reference lists read from appDir.
    TfMain(AppSettings& settings, FightSettings& fightSettings, const QString& appDir,
           QWidget* parent = nullptr);
    ~TfMain() override;

    // The auxiliary windows, created after the main window.
    void AttachWindows(TfStat* stat, TfSettings* settingsWindow, TfAbout* about, TfAdvanced* advanced);
    // The mini-meter, saved with the settings; its button is here.
    void AttachMiniMeter(MiniMeter* miniMeter) { miniMeter_ = miniMeter; }
    QPushButton* miniMeterButton() const { return bMiniMeter_; }

    AnalysisTables& tables() { return tables_; }
    const ImgList& images() const { return images_; }
    DBGrid* grid() const { return DBGrid_; }
    ShownResults& shownResults() { return shown_; }
    HistoryDesk& history() { return *history_; }
    QString settingsFilePath() const { return settingsFile_; }
    bool isRunning() const { return running_; }
    void SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

    // Switches the class-0 row filter of mtList, as the settings window asks. While a run is in
    // progress the change waits for the run to end: the run's lookups must see every row, or a hidden
    // character would be booked again under a new row.
    void SetMobsHidden(bool hidden);

    // Handlers of the window's controls.
    void bOpenClick();
    void bCalcClick();
    void bClearClick();
    void bCopyClick();
    void bHelpClick();
    void bSettingsClick();
    void lUpdateClick();
    // The fight selector: -1 shows the whole log's tables again, a fight's index runs that fight alone.
    void cmbFightsSelect(int fight);
    // "Текущий бой" of the fight selector.
    void cmbFightsSelectCurrent();
    // "Следить за логом": starts following the log in the path box from its beginning, or stops
    // reading it, leaving what is shown.
    void cbFollowClick(bool on);
    // "Новый замер": the fight in progress counts only what the game writes from now on.
    void bNewMeasureClick();
    LogWatch& logWatch() { return *watch_; }
    FollowController& following() { return *following_; }
    // «Разбор боя»: the window of the fight's breakdown is handed this button.
    QPushButton* breakdownButton() const { return bBreakdown_; }

    // The outer rectangle, frame included, where the window is or, until the platform has framed it,
    // where it has been put.
    QRect OuterGeometry() const;

    // MainWindowSide: the placement and path box as the settings file stores them; the smallest outer
    // size is kMainWindowMinWidth by kMainWindowMinHeight.
    int Top() const override;
    int Left() const override;
    int Width() const override;
    int Height() const override;
    void SetTop(int top) override;
    void SetLeft(int left) override;
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    QString PathText() const override;
    void SetPathText(const QString& text) override;

    // The project's version, as the build names it.
    static constexpr char kVersionText[] = "Версия программы: " TALLYSCOPE_VERSION;
    static constexpr char kCleared[] = "Chat.log успешно очищен!";
    static constexpr char kClearFailed[] = "Ошибка файла! Код:";
    static constexpr char kNotDeleted[] = "Лог-файл не удалён!";

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildLayout();
    void FormCreate();
    void FormClose();
    // Runs an analysis with the buttons that would start another one switched off, reporting an error
    // that ends it; a close asked for meanwhile happens afterwards.
    void RunAnalysis(const std::function<void()>& run);
    // Lists the fights of the calculation of the log at logPath and shows the whole log.
    void ListFights(const std::filesystem::path& logPath, std::vector<Fight> fights,
                    KnowledgeNotes notes = {});
    // Follows the log the path box names now, when it is another one than the log followed.
    void FollowPathOfBox();

    AppSettings& settings_;
    FightSettings& fightSettings_;
    QString appDir_;
    QString settingsFile_;
    AnalysisTables tables_;
    ImgList images_;
    ShownResults shown_{tables_};

    QWidget* Panel_ = nullptr;
    QLineEdit* eFN_ = nullptr;
    QPushButton* bOpen_ = nullptr;
    QPushButton* bHelp_ = nullptr;
    QPushButton* bCalc_ = nullptr;
    QPushButton* bCopy_ = nullptr;
    QPushButton* bClear_ = nullptr;
    QPushButton* bSettings_ = nullptr;
    QCheckBox* cbFollow_ = nullptr;
    QPushButton* bNewMeasure_ = nullptr;
    QPushButton* bMiniMeter_ = nullptr;
    LogWatch* watch_ = nullptr;
    FollowController* following_ = nullptr;
    QPushButton* bBreakdown_ = nullptr;
    ClickableLabel* lUpdate_ = nullptr;
    FightSelector* cmbFights_ = nullptr;
    HistoryDesk* history_ = nullptr;
    QPlainTextEdit* CBuf_ = nullptr;
    DBGrid* DBGrid_ = nullptr;
    QProgressBar* ProgressBar_ = nullptr;
    QStatusBar* Status_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    OuterPlacement* placement_ = nullptr;
    std::unique_ptr<RunProgress> progress_;

    TfStat* fStat_ = nullptr;
    TfSettings* fSettings_ = nullptr;
    TfAbout* fAbout_ = nullptr;
    TfAdvanced* fAdvanced_ = nullptr;
    MiniMeter* miniMeter_ = nullptr;

    UrlOpener openUrl_ = OpenInBrowser;
    QString lastChosenFile_ = QStringLiteral("chat");
    bool running_ = false;
    bool closeAfterRun_ = false;
    std::optional<bool> mobsHiddenAfterRun_;
};

}  // namespace tally::ui
