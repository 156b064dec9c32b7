#pragma once
// The mini-meter's switches in the settings window: with click-through on, the mini-meter's own menu is
// out of reach, so every switch of that menu is here too. They show the switches as they stand, wherever
// they were changed.

#include <QGroupBox>

class QCheckBox;
class QSpinBox;

namespace tally::ui {

class MiniMeter;

class MiniMeterSwitches final : public QGroupBox {
  public:
    explicit MiniMeterSwitches(MiniMeter& meter, QWidget* parent = nullptr);

    // The height it takes in the settings window's layout (120-DPI units).
    static constexpr int kLayoutHeight = 118;

  private:
    void ShowSwitches();

    MiniMeter& meter_;
    QCheckBox* cbShown_;
    QCheckBox* cbLocked_;
    QCheckBox* cbClickThrough_;
    QCheckBox* cbShowMobs_;
    QSpinBox* seOpacity_;
    QSpinBox* seRows_;
};

}  // namespace tally::ui
