#pragma once
// The colour of a character's line in the damage chart, by its class: eleven player classes told apart
// by hue (a palette chosen so that neighbours in it differ in lightness too), the log's mobs and
// unknown actors grey, summons olive.

#include <QColor>
#include <QPen>
#include <cstdint>

namespace tally::ui {

QColor ClassColour(std::int32_t charClass);

// The pen of the n-th character of one class (from 0) among the lines shown: the class's colour, drawn
// solid, dashed, dotted, then again solid and lighter, so that two players of one class stay apart.
QPen ClassPen(std::int32_t charClass, int sameClassBefore, qreal width);

}  // namespace tally::ui
