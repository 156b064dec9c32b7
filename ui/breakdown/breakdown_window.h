#pragma once
// The window «Разбор боя»: where the damage of the view the main window shows went. It follows that
// view (the whole log, a chosen fight, the fight in progress while the log is followed, or a fight of
// the history) and makes its breakdown from the log's bytes whenever the view changes while the window
// is open: the same run whose table the main grid shows, with the breakdown beside it. A fight of the
// history shows the breakdown stored with it, or says that none was stored.
//
// «Цели»: the characters with their active time and active DPS, and each character's damage per
// target. «График»: the damage per second over the fight, one line per character, the five with the
// most damage and the group's total shown at first.

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "breakdown/breakdown_view.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;

namespace tally::ui {

class ActiveTableModel;
class DBGrid;
class DpsChart;
class ImgList;
class LogWatch;
class ShownResults;
class TargetTableModel;

class TfBreakdown final : public QWidget {
    Q_OBJECT

  public:
    // The lines the chart shows at first besides the total.
    static constexpr int kDefaultLines = 5;

    TfBreakdown(ShownResults& shown, const AnalysisTables& lists, const AppSettings& settings,
                const LogWatch& watch, DBGrid* mainGrid, const ImgList& images, QWidget* parent = nullptr);
    ~TfBreakdown() override;

    // Shows the window over the view shown now, with the character selected when one is given.
    void ShowFor(const std::optional<std::string>& character = std::nullopt);
    // Makes the breakdown of the view shown now.
    void Refresh();
    // Selects a character (Windows-1251) in both tables and brings its line forward in the chart.
    void SelectCharacter(const std::string& name);

    // Saves the chart as a PNG file; false when it could not be written.
    bool SaveChart(const QString& path);
    // Where «Сохранить PNG…» asks for the file; tests put an answer in place of the dialog.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    void SetSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }

    const BreakdownView& view() const { return *view_; }
    QTabWidget* tabs() const { return tabs_; }
    ActiveTableModel* activeModel() const { return activeModel_; }
    TargetTableModel* targetModel() const { return targetModel_; }
    DpsChart* chart() const { return chart_; }
    QListWidget* legend() const { return legend_; }
    QComboBox* smoothing() const { return smoothing_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildLayout();
    // The view the main window shows, as a request for its breakdown.
    BreakdownRequest CurrentRequest() const;
    // A change of the main window's view: refreshed at once when the window is open, on showing otherwise.
    void ViewChanged();
    void ShowBreakdown();
    void FillChart(const std::vector<ShownBreakdown>& characters);
    void LegendChanged(QListWidgetItem* item);
    void SaveChartClicked();
    void MainGridCurrentChanged(int row);
    std::optional<std::string> MainGridCharacter(int row) const;

    ShownResults& shown_;
    const AnalysisTables& lists_;
    const AppSettings& settings_;
    const LogWatch& watch_;
    DBGrid* mainGrid_;
    std::unique_ptr<BreakdownView> view_;
    bool stale_ = true;
    bool refreshQueued_ = false;
    // A followed log tells of a change every second: the window makes its breakdown again no sooner
    // than five times the last one took after it, so that it takes at most a sixth of the time.
    QElapsedTimer sinceRefresh_;
    qint64 lastRefreshMs_ = 0;
    std::string selected_;

    QLabel* caption_ = nullptr;
    QStackedWidget* pages_ = nullptr;  // the tabs, or the word that no breakdown was stored
    QLabel* notStored_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableView* characters_ = nullptr;
    QTableView* targets_ = nullptr;
    ActiveTableModel* activeModel_ = nullptr;
    TargetTableModel* targetModel_ = nullptr;
    QStackedWidget* graphPages_ = nullptr;
    QLabel* noFight_ = nullptr;
    DpsChart* chart_ = nullptr;
    QListWidget* legend_ = nullptr;
    QComboBox* smoothing_ = nullptr;
    QPushButton* topFive_ = nullptr;
    QPushButton* savePng_ = nullptr;
    SaveFileChooser chooseSaveFile_;
    // The chart's series by character name: the legend's items follow them, the total first.
    std::vector<std::string> seriesNames_;
};

}  // namespace tally::ui
