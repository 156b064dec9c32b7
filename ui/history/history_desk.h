#pragma once
// Where the history of fights meets the main window: the button that opens «История боёв», the switch
// «Сохранять бои в историю» of the settings window (kept as Keep in [HISTORY] of options.ini), and the
// storing of a calculation's fights, after it and before the clear button deletes the log. The main
// window hands over to it in one line at each of those places.

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "history/history_keeper.h"
#include "tallyscope/history/record_worker.h"

class QCheckBox;
class QPushButton;
class QWidget;

namespace tally::ui {

class ImgList;
class ShownResults;
class TfHistory;

inline constexpr char16_t kHistorySection[] = u"HISTORY";
inline constexpr char16_t kKeepKey[] = u"Keep";
inline constexpr char kStoringFights[] = "Бои сохраняются в историю…";

class HistoryDesk final : public QObject {
    Q_OBJECT

  public:
    using Say = std::function<void(std::string_view)>;

    // Puts the history button on the main window's panel, right of "Новый замер".
    HistoryDesk(QWidget* mainWindow, QWidget* panel, const ImgList& images, ShownResults& shown,
                std::function<void(const QString& entry)> showEntry, Say say);
    ~HistoryDesk() override;

    // At start-up: reads the switch from the settings file and opens history.db in appDir, saying in
    // the status bar when a damaged file was set aside or the database cannot be written.
    void Start(const QString& settingsFile, const std::filesystem::path& appDir);
    // Adds the switch to the settings window, under its other controls.
    void AttachSettings(QWidget* settingsWindow);
    // At close: writes the switch when it is off or the file has it already.
    void SaveSettings(const QString& settingsFile);

    // After a calculation: every fight, worked out on the worker's thread and stored when it is done.
    // Nothing when the switch is off; a failure is said in the status bar.
    void StoreCalculation(const AnalysisTables& tables, const AppSettings& settings, std::int64_t gap);
    // Before the clear button deletes the log: the fights the history does not hold yet, now, once the
    // work given before is stored.
    void StoreBeforeClearing(const AnalysisTables& tables, const AppSettings& settings, std::int64_t gap);

    // While following: the fights that are over (all but the last) once a new one has started, or,
    // with finishedOnly false (following stops, the program closes), every fight of the followed log.
    void StoreFollowedFights(const AnalysisTables& tables, const AppSettings& settings, std::int64_t gap,
                             bool finishedOnly);

    // Waits for the work given so far and stores it (the program closes), saying so while it waits.
    void Finish();

    void OpenWindow();
    bool Keep() const { return keep_; }
    void SetKeep(bool keep);
    HistoryKeeper* keeper() { return keeper_.get(); }
    TfHistory* window() { return window_; }
    QPushButton* button() { return bHistory_; }
    QCheckBox* keepSwitch() { return cbKeep_; }

  private:
    history::CalculatedFights Calculation(const AnalysisTables& tables, const AppSettings& settings,
                                          std::int64_t gap) const;
    // Stores what the worker has done; says a failure when say is on.
    void StoreDone(bool say = true);

    QWidget* mainWindow_;
    ShownResults& shown_;
    std::function<void(const QString&)> showEntry_;
    Say say_;
    std::unique_ptr<HistoryKeeper> keeper_;
    QPushButton* bHistory_ = nullptr;
    QCheckBox* cbKeep_ = nullptr;
    TfHistory* window_ = nullptr;
    bool keep_ = true;
    // The followed log's fights stored so far, counted from its first.
    std::size_t followedStored_ = 0;
    history::RecordWorker worker_;  // last: its thread calls back into the desk until it is gone
};

}  // namespace tally::ui
