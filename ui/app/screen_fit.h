#pragma once
// Keeps a top-level window on the screens. A window placed where it would not be wholly on the screens
// (a saved position from a monitor that was removed, the layout's position on a small laptop screen, a
// window placed beside another one near a screen's edge) is moved onto the screen nearest to it and
// shrunk to that screen's available area; a window that is wholly on the screens stays exactly where it
// was put.

#include <QList>
#include <QRect>

namespace tally::ui {

// The outer rectangle, frame included, that puts outer onto the available areas of the screens: outer
// itself when it lies within them, else outer shrunk to fit the area it overlaps most (the nearest one
// when it overlaps none) and moved into it as little as it takes. No areas leave outer as it is.
QRect FitOntoScreens(const QRect& outer, const QList<QRect>& availableAreas);

// The same over the screens the platform has now.
QRect FitOntoScreens(const QRect& outer);

}  // namespace tally::ui
