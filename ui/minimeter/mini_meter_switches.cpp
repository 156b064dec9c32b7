/*
 * Builds the settings window's group of mini-meter switches: four check boxes and two spin boxes
 * at fixed layout coordinates. Each control's change goes straight to the matching MiniMeter
 * setter. The meter's settingsChanged signal brings every control back in line with
 * meter_.Settings(), so a change made in the mini-meter's own menu shows here too.
 */
#include "minimeter/mini_meter_switches.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include "app/layout_scale.h"
#include "minimeter/mini_meter.h"

namespace tally::ui {
namespace {

// Names the control so it can be found by object name, and converts its layout-unit rectangle with
// Scaled, as every control in the group is given in the same units.
template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
    return control;
}

}  // namespace

MiniMeterSwitches::MiniMeterSwitches(MiniMeter& meter, QWidget* parent)
    : QGroupBox(QStringLiteral("Мини-метр поверх игры"), parent), meter_(meter) {
    setObjectName(QStringLiteral("gbMiniMeter"));
    // Two columns of switches, then the two numbers side by side.
    cbShown_ = Place(new QCheckBox(QStringLiteral("Показывать"), this), "cbMiniMeterShown", 12, 22, 130, 17);
    cbLocked_ =
        Place(new QCheckBox(QStringLiteral("Закрепить"), this), "cbMiniMeterLocked", 150, 22, 130, 17);
    cbClickThrough_ = Place(new QCheckBox(QStringLiteral("Пропускать щелчки"), this),
                            "cbMiniMeterClickThrough", 12, 46, 130, 17);
    cbClickThrough_->setToolTip(QStringLiteral("Мышь проходит сквозь мини-метр в игру"));
    cbShowMobs_ = Place(new QCheckBox(QStringLiteral("НПС"), this), "cbMiniMeterShowMobs", 150, 46, 130, 17);
    auto* opacityLabel =
        Place(new QLabel(QStringLiteral("Непрозр., %"), this), "lMiniMeterOpacity", 12, 78, 80, 17);
    seOpacity_ = Place(new QSpinBox(this), "seMiniMeterOpacity", 92, 75, 52, 22);
    // The spin box's range is the one the settings keep. The control therefore never offers a
    // value that reading [OVERLAY] would turn back into its default.
    seOpacity_->setRange(MiniMeterSettings::kMinOpacity, MiniMeterSettings::kMaxOpacity);
    seOpacity_->setSingleStep(5);
    opacityLabel->setBuddy(seOpacity_);
    auto* rowsLabel = Place(new QLabel(QStringLiteral("Строк"), this), "lMiniMeterRows", 150, 78, 60, 17);
    seRows_ = Place(new QSpinBox(this), "seMiniMeterRows", 215, 75, 52, 22);
    seRows_->setRange(MiniMeterSettings::kMinRows, MiniMeterSettings::kMaxRows);
    rowsLabel->setBuddy(seRows_);

    // Filling the controls runs before any connection exists, so it cannot reach the meter's
    // setters.
    ShowSwitches();
    connect(cbShown_, &QCheckBox::toggled, &meter_, &MiniMeter::SetShown);
    connect(cbLocked_, &QCheckBox::toggled, &meter_, &MiniMeter::SetLocked);
    connect(cbClickThrough_, &QCheckBox::toggled, &meter_, &MiniMeter::SetClickThrough);
    connect(cbShowMobs_, &QCheckBox::toggled, &meter_, &MiniMeter::SetShowMobs);
    connect(seOpacity_, &QSpinBox::valueChanged, &meter_, &MiniMeter::SetOpacity);
    connect(seRows_, &QSpinBox::valueChanged, &meter_, &MiniMeter::SetRows);
    // A setter called from here also raises settingsChanged. ShowSwitches then sets the same
    // values with signals blocked, so the round trip ends there.
    connect(&meter_, &MiniMeter::settingsChanged, this, &MiniMeterSwitches::ShowSwitches);
}

void MiniMeterSwitches::ShowSwitches() {
    const MiniMeterSettings& settings = meter_.Settings();
    // Blocking matters because setChecked and setValue emit toggled and valueChanged. Those would
    // call the setters again, and each setter could raise settingsChanged once more.
    for (QWidget* control : std::initializer_list<QWidget*>{cbShown_, cbLocked_, cbClickThrough_, cbShowMobs_,
                                                            seOpacity_, seRows_})
        control->blockSignals(true);
    cbShown_->setChecked(settings.visible);
    cbLocked_->setChecked(settings.locked);
    cbClickThrough_->setChecked(settings.clickThrough);
    cbShowMobs_->setChecked(settings.showMobs);
    seOpacity_->setValue(settings.opacity);
    seRows_->setValue(settings.rows);
    for (QWidget* control : std::initializer_list<QWidget*>{cbShown_, cbLocked_, cbClickThrough_, cbShowMobs_,
                                                            seOpacity_, seRows_})
        control->blockSignals(false);
}

}  // namespace tally::ui
