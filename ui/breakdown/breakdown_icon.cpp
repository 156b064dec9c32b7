#include "breakdown/breakdown_icon.h"

#include <QPainter>
#include <QPixmap>

#include "grid/img_list.h"

namespace tally::ui {

QIcon BreakdownIcon() {
    const int size = ImgList::kSize;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Three bars of the damage per target, in the strip's blue, and a line of the damage over time.
    const QColor bar(0x3b, 0x6e, 0xa8);
    painter.fillRect(QRectF(2, 12, 4, 6), bar);
    painter.fillRect(QRectF(8, 8, 4, 10), bar);
    painter.fillRect(QRectF(14, 10, 4, 8), bar);
    painter.setPen(QPen(QColor(0xd6, 0x27, 0x28), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF line[] = {{2, 9}, {7, 4}, {12, 6}, {18, 2}};
    painter.drawPolyline(line, 4);
    painter.setPen(QPen(QColor(0x4b, 0x57, 0x66), 1));
    painter.drawLine(QPointF(1, 18.5), QPointF(19, 18.5));
    return QIcon(pixmap);
}

}  // namespace tally::ui
