/*
 * Maps a character class to the colour and pen of its chart line. Classes 1 to 11 index a fixed
 * palette, the summon class has a colour of its own, and every other value falls to grey. ClassPen
 * builds on ClassColour: it cycles the line style and lightens the colour once every three lines
 * of the same class.
 */
#include "breakdown/class_colours.h"

#include <array>

#include "tallyscope/reference_tables.h"

namespace tally::ui {

QColor ClassColour(std::int32_t charClass) {
    // Classes 1..11: a qualitative palette of distinct hues (after the "Tableau 10" set, one added).
    static const std::array<QColor, 11> kPlayers = {
        QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
        QColor(0xff, 0x7f, 0x0e), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
        QColor(0xe3, 0x77, 0xc2), QColor(0x17, 0xbe, 0xcf), QColor(0xbc, 0xbd, 0x22),
        QColor(0x39, 0x3b, 0x79), QColor(0xad, 0x49, 0x4a)};
    // Class 1 takes the palette's first entry, because the index is the class minus one.
    if (charClass >= 1 && charClass <= static_cast<std::int32_t>(kPlayers.size()))
        return kPlayers[static_cast<std::size_t>(charClass - 1)];
    if (charClass == kSummonClass)
        return QColor(0x6b, 0x6e, 0x2f);
    return QColor(0x8a, 0x8a, 0x8a);
}

QPen ClassPen(std::int32_t charClass, int sameClassBefore, qreal width) {
    QColor colour = ClassColour(charClass);
    static constexpr std::array<Qt::PenStyle, 3> kStyles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine};
    // Example: sameClassBefore 4 gives round 1, so colour.lighter(135), and style index 4 % 3 = 1,
    // dashed.
    const int round = sameClassBefore / static_cast<int>(kStyles.size());
    if (round > 0)
        colour = colour.lighter(100 + 35 * round);
    QPen pen(colour, width, kStyles[static_cast<std::size_t>(sameClassBefore) % kStyles.size()]);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

}  // namespace tally::ui
