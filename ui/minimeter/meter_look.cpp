#include "minimeter/meter_look.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace tally::ui {

QColor MeterClassColor(int charClass) {
    // Hues spread around the wheel at a middle lightness, so that neighbours in a group differ and white
    // text stays readable over a bar drawn at part opacity.
    static const std::array<QColor, 13> colors{
        QColor(0x8a, 0x8f, 0x99),  // 0: non-player characters, grey
        QColor(0xd9, 0x5b, 0x43),  // 1
        QColor(0x4f, 0x8f, 0xe8),  // 2
        QColor(0x5c, 0xb8, 0x5c),  // 3
        QColor(0xb0, 0x6c, 0xe0),  // 4
        QColor(0xe8, 0xa1, 0x3a),  // 5
        QColor(0x3f, 0xbf, 0xbf),  // 6
        QColor(0xe0, 0x6c, 0xa8),  // 7
        QColor(0xa7, 0xb8, 0x3c),  // 8
        QColor(0x7b, 0x7b, 0xf0),  // 9
        QColor(0xc9, 0x8a, 0x5a),  // 10
        QColor(0x4c, 0xa8, 0x7f),  // 11
        QColor(0x9a, 0xa9, 0xc8),  // 12: summons
    };
    return charClass >= 0 && charClass < static_cast<int>(colors.size())
               ? colors[static_cast<std::size_t>(charClass)]
               : colors[0];
}

QIcon MeterButtonIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMeterBackground);
    painter.drawRoundedRect(QRectF(1, 2, size - 2, size - 4), 2, 2);
    // Three bars of falling length, as the mini-meter ranks its rows.
    const double barHeight = (size - 8) / 3.0;
    const std::array<double, 3> lengths{1.0, 0.7, 0.45};
    for (int bar = 0; bar < 3; ++bar) {
        painter.setBrush(MeterClassColor(bar + 1));
        painter.drawRect(QRectF(3, 4 + bar * barHeight, (size - 6) * lengths[static_cast<std::size_t>(bar)],
                                barHeight - 1));
    }
    return QIcon(pixmap);
}

}  // namespace tally::ui
