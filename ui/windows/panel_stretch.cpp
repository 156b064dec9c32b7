/*
 * Places controls relative to the geometry each one had when it was added. Add records that
 * rectangle and applies Follow at once, and every resize of the panel reruns Follow. For example,
 * a panel 600 wide with a layout width of 450 gains 150: stretching controls widen by 150, and the
 * others move right by 150.
 */
#include "windows/panel_stretch.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace tally::ui {

PanelStretch::PanelStretch(QWidget* panel, int layoutWidth)
    : QObject(panel), panel_(panel), layoutWidth_(layoutWidth) {
    panel_->installEventFilter(this);
}

void PanelStretch::Stretch(QWidget* control) {
    Add(control, true);
}

void PanelStretch::KeepAtRightEdge(QWidget* control) {
    Add(control, false);
}

void PanelStretch::Add(QWidget* control, bool stretches) {
    controls_.push_back({control, control->geometry(), stretches});
    Follow();
}

bool PanelStretch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && event->type() == QEvent::Resize)
        Follow();
    // Returns false so that the resize still reaches the panel.
    return false;
}

void PanelStretch::Follow() {
    const int gained = std::max(0, panel_->width() - layoutWidth_);
    for (const Placed& placed : controls_) {
        if (placed.stretches)
            placed.control->setGeometry(placed.layoutRect.adjusted(0, 0, gained, 0));
        else
            placed.control->setGeometry(placed.layoutRect.translated(gained, 0));
    }
}

}  // namespace tally::ui
