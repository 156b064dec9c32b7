#pragma once
// The mini-meter's look: a dark background that sits well over a game, one readable colour per class
// for the bars, and the picture of the main window's mini-meter button.

#include <QColor>
#include <QIcon>

namespace tally::ui {

inline const QColor kMeterBackground{0x16, 0x18, 0x1e};
inline const QColor kMeterHeader{0x24, 0x28, 0x32};
inline const QColor kMeterText{0xee, 0xee, 0xf2};
inline const QColor kMeterDimText{0xa8, 0xae, 0xbc};
inline const QColor kMeterOwnerMark{0xff, 0xd2, 0x4a};

// The colour of a class's bars: 0 the non-player characters, 1 to 11 the player classes, 12 the
// summons; any other number draws as class 0. Each is light enough for white text over its bar.
QColor MeterClassColor(int charClass);

// The main window's button: three bars of a meter.
QIcon MeterButtonIcon(int size);

}  // namespace tally::ui
