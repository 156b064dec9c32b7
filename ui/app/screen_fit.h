#pragma once
// Keeps a top-level window on the screens. A window placed where it would not be wholly on the screens
// (a saved position from a monitor that was removed, the layout's position on a small laptop screen, a
// window placed beside another one near a screen's edge) is moved onto the screen nearest to it and
// shrunk to that screen's available area; a window that is wholly on the screens stays exactly where it
// was put.

#include <QList>
#include <QRect>

class QWidget;

namespace tally::ui {

// The outer rectangle, frame included, that puts outer onto the available areas of the screens: outer
// itself when it lies within them, else outer shrunk to fit the area it overlaps most (the nearest one
// when it overlaps none) and moved into it as little as it takes. No areas leave outer as it is.
QRect FitOntoScreens(const QRect& outer, const QList<QRect>& availableAreas);

// The same over the screens the platform has now.
QRect FitOntoScreens(const QRect& outer);

// Puts a window that was never placed centred over another one, wholly on the screens (shrunk if it must
// be): a window opened from the main window comes up over it, not where the platform happens to put it,
// which on a small screen may be partly off it. A window placed before keeps its place.
void PlaceOverFirstTime(QWidget& window, const QWidget& over);

}  // namespace tally::ui
