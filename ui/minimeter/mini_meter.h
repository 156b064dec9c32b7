#pragma once
// The mini-meter as the rest of the program sees it: its window, the feed from the main window's view,
// and its switches, kept in [OVERLAY] of options.ini. The switches are changed from the window's context
// menu, from the main window's button (shown or hidden) and from the settings window; each change
// reaches the window at once and every place that shows the switch.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "minimeter/mini_meter_settings.h"

class QMenu;
class QPushButton;

namespace tally::ui {

class CharacterListModel;
class ImgList;
class MiniMeterFeed;
class MiniMeterWindow;
class ShownResults;

class MiniMeter final : public QObject {
    Q_OBJECT

  public:
    // copyReport: what the main window's copy button does.
    MiniMeter(ShownResults& shown, const CharacterListModel& gridModel, const ImgList& images,
              std::function<void()> copyReport, QObject* parent = nullptr);
    ~MiniMeter() override;

    // Reads [OVERLAY] and shows the window when it was shown when the program last closed.
    void Load(const QString& settingsPath);
    // Writes [OVERLAY] once the mini-meter was used, or when the file has the section already.
    void Save(const QString& settingsPath);

    // The main window's follow pass: the fight in progress shown as it now stands.
    void Refresh();

    // The main window's button shows and hides the window and is checked while it is shown.
    void AttachButton(QPushButton* button);

    const MiniMeterSettings& Settings() const { return settings_; }
    MiniMeterWindow& Window() { return *window_; }
    MiniMeterFeed& Feed() { return *feed_; }

    void SetShown(bool shown);
    void SetLocked(bool locked);
    void SetClickThrough(bool on);
    void SetOpacity(int percent);
    void SetRows(int rows);
    void SetShowMobs(bool show);

    // The context menu with the switches as they stand; its owner deletes it.
    QMenu* BuildMenu(QWidget* parent = nullptr);

    // The choices the menu offers.
    static constexpr int kOpacityChoices[] = {30, 40, 50, 60, 70, 85, 100};
    static constexpr int kRowChoices[] = {3, 5, 8, 10, 15, 20, 25};

  signals:
    // A switch changed, from wherever it was changed.
    void settingsChanged();

  private:
    void Changed();
    // Where the window goes: where it was last, or the default place, fitted onto the screens.
    void Place();

    MiniMeterSettings settings_;
    std::unique_ptr<MiniMeterWindow> window_;
    MiniMeterFeed* feed_;
    std::function<void()> copyReport_;
    QPointer<QPushButton> button_;
    bool used_ = false;  // a switch changed or the window was shown in this run of the program
    bool placed_ = false;
};

}  // namespace tally::ui
