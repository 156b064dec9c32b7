#pragma once
// Puts the mini-meter back at the top of the topmost windows without activating it. A game in a
// borderless window may make itself topmost too and cover the mini-meter; each refresh lifts it again.
// Elsewhere the window manager keeps windows above by their hint alone, and this does nothing.

class QWidget;

namespace tally::ui {

void KeepOnTop(QWidget& window);

}  // namespace tally::ui
