#include "app/screen_fit.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace tally::ui {
namespace {

bool WhollyWithin(const QRect& outer, const QList<QRect>& areas) {
    QRegion uncovered(outer);
    for (const QRect& area : areas)
        uncovered -= area;
    return uncovered.isEmpty();
}

// The squared distance between the two rectangles' nearest points; 0 when they touch or overlap.
qint64 DistanceSquared(const QRect& a, const QRect& b) {
    const qint64 dx = std::max({qint64(0), qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy = std::max({qint64(0), qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

qint64 OverlapArea(const QRect& a, const QRect& b) {
    const QRect common = a & b;
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

const QRect& NearestArea(const QRect& outer, const QList<QRect>& areas) {
    const QRect* best = &areas.front();
    qint64 bestOverlap = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& area : areas) {
        const qint64 overlap = OverlapArea(outer, area);
        const qint64 distance = DistanceSquared(outer, area);
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = &area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return *best;
}

// Moves start so that a length fits between low and high, as little as it takes; length is at most
// high - low.
int Clamped(int start, int length, int low, int high) {
    return std::clamp(start, low, high - length);
}

}  // namespace

QRect FitOntoScreens(const QRect& outer, const QList<QRect>& availableAreas) {
    QList<QRect> areas;
    for (const QRect& area : availableAreas)
        if (!area.isEmpty())
            areas.append(area);
    if (areas.isEmpty() || outer.isEmpty() || WhollyWithin(outer, areas))
        return outer;
    const QRect& area = NearestArea(outer, areas);
    const QSize size = outer.size().boundedTo(area.size());
    const int left = Clamped(outer.left(), size.width(), area.left(), area.left() + area.width());
    const int top = Clamped(outer.top(), size.height(), area.top(), area.top() + area.height());
    return {QPoint(left, top), size};
}

QRect FitOntoScreens(const QRect& outer) {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return FitOntoScreens(outer, areas);
}

void PlaceOverFirstTime(QWidget& window, const QWidget& over) {
    if (window.testAttribute(Qt::WA_Moved))
        return;
    // The window's frame is not known before it is shown: the other window's is taken for it.
    const QRect overFrame = over.frameGeometry();
    const QRect overClient = over.geometry();
    const QMargins frame(overClient.left() - overFrame.left(), overClient.top() - overFrame.top(),
                         overFrame.right() - overClient.right(), overFrame.bottom() - overClient.bottom());
    QRect outer(QPoint(0, 0), window.size().grownBy(frame));
    outer.moveCenter(overFrame.center());
    const QRect fitted = FitOntoScreens(outer);
    window.resize(fitted.size().shrunkBy(frame));
    window.move(fitted.topLeft());  // a top-level window's position is its frame's
}

}  // namespace tally::ui
