/*
 * Draws damage-per-second lines with QPainter. setSeries and setSmoothing recompute the trailing
 * averages in smoothed_, and PlotFrame and Draw read them on every paint. PlotFrame lays out the
 * plot rectangle from the font's metrics and picks rounded value and time tick steps. Draw paints
 * the ticks, the axes and the lines, and while a second is hovered it adds a marker and a box of
 * the values. Pointer moves go through hoverAt, which maps x to the nearest second. smoothed_ must
 * stay index-aligned with series_, so series changes go through setSeries.
 */
#include "breakdown/dps_chart.h"

#include <QImage>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "tallyscope/line_time.h"

namespace tally::ui {

namespace {

// Gaps, in pixels, that the font does not give: between a tick label and the plot, and around the box.
constexpr int kTickGap = 6;
constexpr int kBoxPadding = 6;

// 1, 2 or 5 times a power of ten, the smallest not below raw.
double NiceStep(double raw) {
    if (raw <= 0)
        return 1;
    // Example: raw 340 gives power 100. Factors 1 and 2 fall short, so 500 is returned.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= raw)
            return factor * power;
    return 10 * power;
}

// Tick spacings of the time axis, in seconds: whole minutes once they fit.
constexpr std::array<std::int64_t, 15> kTimeSteps = {1,   2,   5,   10,  15,   30,   60,  120,
                                                     180, 300, 600, 900, 1200, 1800, 3600};

QString TimeText(std::int64_t seconds) {
    return QString::fromStdString(FormatDuration(seconds));
}

// Rounds to the nearest whole number and groups the digits by the user's locale; value ticks and
// the hover box show values this way.
QString ValueText(double value) {
    return QLocale().toString(static_cast<qlonglong>(std::llround(value)));
}

}  // namespace

// Geometry of one paint, rebuilt by PlotFrame each time. points is the length of the series in
// seconds, and yMax is the top of the value axis, a whole number of yStep steps.
struct DpsChart::Frame {
    QRectF plot;
    std::int64_t points = 0;
    double yMax = 1;
    double yStep = 1;
    std::int64_t timeStep = 1;
    // Spreads seconds 0 to points-1 over the plot's width, and a single point stands at the
    // centre. Example: 61 points on a 600-pixel plot put second 30 at 300 pixels from the left
    // edge.
    double X(double second) const {
        return points <= 1 ? plot.center().x()
                           : plot.left() + second * plot.width() / static_cast<double>(points - 1);
    }
    // Value 0 sits on the bottom edge and yMax on the top. yMax is at least one step, so it is
    // never zero.
    double Y(double value) const { return plot.bottom() - value * plot.height() / yMax; }
};

DpsChart::DpsChart(QWidget* parent) : QWidget(parent) {
    // Mouse tracking delivers move events without a pressed button, so the hover follows the bare
    // pointer.
    setMouseTracking(true);
    // Draw fills the whole rectangle with the base colour first, so Qt need not clear the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize DpsChart::sizeHint() const {
    return {720, 360};
}

QSize DpsChart::minimumSizeHint() const {
    return {320, 200};
}

void DpsChart::setSeries(std::vector<Series> series) {
    series_ = std::move(series);
    // A new set drops the hover, whose second may not exist in it, and recomputes the averages
    // before the repaint.
    hovered_.reset();
    Smooth();
    update();
}

void DpsChart::setEmptyText(const QString& text) {
    emptyText_ = text;
    update();
}

void DpsChart::setSeriesVisible(int index, bool visible) {
    // Indexes out of range are ignored. Hiding a line changes only what PlotFrame scales to and
    // what Draw paints; the averages stay.
    if (index < 0 || index >= static_cast<int>(series_.size()))
        return;
    series_[static_cast<std::size_t>(index)].visible = visible;
    update();
}

void DpsChart::setSmoothing(int seconds) {
    // Values below 1 are raised to 1, which keeps the window length and the divisor positive.
    smoothing_ = std::max(1, seconds);
    Smooth();
    update();
}

std::int64_t DpsChart::Points() const {
    // The first series' length stands for the fight's seconds in the layout and the hover.
    return series_.empty() ? 0 : static_cast<std::int64_t>(series_.front().damage.size());
}

// Keeps a running sum over the last smoothing_ seconds. Each step adds the new second and, once
// the window is full, drops the second that left it. Example with smoothing 5 and 10 damage every
// second: t=0 gives 10/1, t=4 gives 50/5, and t=5 adds 10 and drops the 10 of t=0, so it stays
// 50/5.
void DpsChart::Smooth() {
    smoothed_.clear();
    for (const Series& line : series_) {
        std::vector<double> values(line.damage.size());
        std::int64_t window = 0;
        for (std::size_t t = 0; t < line.damage.size(); ++t) {
            window += line.damage[t];
            if (t >= static_cast<std::size_t>(smoothing_))
                window -= line.damage[t - static_cast<std::size_t>(smoothing_)];
            // Until the window fills, the divisor is the number of seconds seen so far, so the
            // first seconds are not pulled toward zero.
            const auto seconds = std::min<std::size_t>(t + 1, static_cast<std::size_t>(smoothing_));
            values[t] = static_cast<double>(window) / static_cast<double>(seconds);
        }
        smoothed_.push_back(std::move(values));
    }
}

double DpsChart::valueAt(int index, std::int64_t second) const {
    if (index < 0 || index >= static_cast<int>(smoothed_.size()))
        return 0;
    const auto& values = smoothed_[static_cast<std::size_t>(index)];
    return second >= 0 && second < static_cast<std::int64_t>(values.size())
               ? values[static_cast<std::size_t>(second)]
               : 0;
}

DpsChart::Frame DpsChart::PlotFrame() const {
    Frame frame;
    frame.points = Points();
    const QFontMetrics metrics(font());
    // Only visible series count towards highest, so hiding a large line rescales the value axis.
    double highest = 0;
    for (std::size_t i = 0; i < series_.size(); ++i)
        if (series_[i].visible)
            for (const double value : smoothed_[i])
                highest = std::max(highest, value);
    // The step aims at about five value ticks. Example: highest 2300 gives raw 460, step 500 and
    // yMax ceil(4.6)·500 = 2500.
    frame.yStep = NiceStep(std::max(highest, 1.0) / 5);
    frame.yMax = std::max(1.0, std::ceil(highest / frame.yStep)) * frame.yStep;
    // Room for the widest value label and the rotated axis title on the left, the time labels and the
    // axis title below, half a label above the top tick and half a time label right of the last one.
    const int valueWidth = metrics.horizontalAdvance(ValueText(frame.yMax));
    const int left = metrics.height() + kTickGap + valueWidth + kTickGap;
    const int bottom = metrics.height() + kTickGap + metrics.height() + kTickGap;
    const int top = metrics.height();
    const int right =
        metrics.horizontalAdvance(TimeText(std::max<std::int64_t>(frame.points - 1, 0))) / 2 + kTickGap;
    // Width and height are kept at least 1 pixel, so the hover's mapping back from x never divides
    // by zero on a tiny widget.
    frame.plot = QRectF(left, top, std::max(1, width() - left - right), std::max(1, height() - top - bottom));
    // The tightest time step whose labels stand apart by at least two label widths.
    const double pixelsPerSecond =
        frame.points > 1 ? frame.plot.width() / static_cast<double>(frame.points - 1) : 1;
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("00:00"));
    // Steps are tried from the smallest up, and the hour is kept when even it is too tight.
    // Example: a 600-pixel plot over 301 points gives 2 pixels a second, and with 30-pixel labels
    // the first step reaching 60 pixels is 30 seconds.
    frame.timeStep = kTimeSteps.back();
    for (const std::int64_t step : kTimeSteps)
        if (static_cast<double>(step) * pixelsPerSecond >= 2.0 * labelWidth) {
            frame.timeStep = step;
            break;
        }
    return frame;
}

void DpsChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Draw(painter);
}

QImage DpsChart::render() const {
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Draw(painter);
    return image;
}

void DpsChart::Draw(QPainter& painter) const {
    painter.fillRect(rect(), palette().base());
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QColor text = palette().color(QPalette::Text);
    // With no series, or series of no seconds, only the placeholder text is drawn; the layout
    // below needs at least one second.
    if (series_.empty() || Points() == 0) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
        return;
    }
    const Frame frame = PlotFrame();
    const QColor gridColour = palette().color(QPalette::Mid).lighter(130);

    // Value ticks and their grid lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Half a step of slack lets the loop reach yMax despite floating-point drift in the repeated
    // additions.
    for (double value = 0; value <= frame.yMax + frame.yStep / 2; value += frame.yStep) {
        const double y = frame.Y(value);
        painter.setPen(QPen(gridColour, 1));
        painter.drawLine(QPointF(frame.plot.left(), y), QPointF(frame.plot.right(), y));
        painter.setPen(text);
        const QString label = ValueText(value);
        painter.drawText(
            QRectF(0, y - metrics.height() / 2.0, frame.plot.left() - kTickGap, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, label);
    }
    // Time ticks.
    for (std::int64_t second = 0; second < frame.points; second += frame.timeStep) {
        // Ticks stand at multiples of timeStep from second 0; the last second gets a tick only
        // when it is such a multiple.
        const double x = frame.X(static_cast<double>(second));
        painter.setPen(QPen(gridColour, 1));
        painter.drawLine(QPointF(x, frame.plot.top()), QPointF(x, frame.plot.bottom()));
        painter.setPen(text);
        const QString label = TimeText(second);
        const double labelWidth = metrics.horizontalAdvance(label);
        // The label is centred on its tick with two pixels of slack on each side. PlotFrame leaves
        // half a label of room right of the plot for the last label.
        painter.drawText(
            QRectF(x - labelWidth / 2 - 2, frame.plot.bottom() + kTickGap, labelWidth + 4, metrics.height()),
            Qt::AlignCenter, label);
    }
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.drawRect(frame.plot);
    // Axis titles: time below, damage per second rotated on the left.
    painter.setPen(text);
    painter.drawText(QRectF(frame.plot.left(), frame.plot.bottom() + kTickGap + metrics.height() + kTickGap,
                            frame.plot.width(), metrics.height()),
                     Qt::AlignCenter,
                     QStringLiteral("Время от начала боя, м:сс · среднее за %1 с").arg(smoothing_));
    // The painter moves to the plot's vertical centre and turns a quarter to the left, so the
    // title reads from bottom to top; restore undoes both.
    painter.save();
    painter.translate(0, frame.plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-frame.plot.height() / 2, 0, frame.plot.height(), metrics.height()),
                     Qt::AlignCenter, QStringLiteral("Урон в секунду (ДПС)"));
    painter.restore();

    // The lines, the first series (the total) last so that it stays on top.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The clip is two pixels wider than the plot, so wide pens at the edges are not cut in half
    // while the lines stay off the labels.
    painter.setClipRect(frame.plot.adjusted(-2, -2, 2, 2));
    // The loop runs in reverse, so series 0 is painted last.
    for (std::size_t i = series_.size(); i-- > 0;) {
        if (!series_[i].visible)
            continue;
        const auto& values = smoothed_[i];
        QPolygonF line;
        line.reserve(static_cast<qsizetype>(values.size()));
        for (std::size_t t = 0; t < values.size(); ++t)
            line << QPointF(frame.X(static_cast<double>(t)), frame.Y(values[t]));
        painter.setPen(series_[i].pen);
        // A one-second series has no segment to draw, so a small dot marks it.
        if (line.size() == 1)
            painter.drawEllipse(line.front(), 2, 2);
        else
            painter.drawPolyline(line);
    }
    painter.setClipping(false);

    // A hovered second beyond the series' length draws nothing.
    if (!hovered_ || *hovered_ >= frame.points)
        return;
    // The hovered second: a line across the plot, a dot on each line, and a box of the values.
    const double x = frame.X(static_cast<double>(*hovered_));
    painter.setPen(QPen(palette().color(QPalette::Dark), 1, Qt::DashLine));
    painter.drawLine(QPointF(x, frame.plot.top()), QPointF(x, frame.plot.bottom()));
    struct Entry {
        std::size_t series;
        double value;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < series_.size(); ++i)
        if (series_[i].visible)
            entries.push_back({i, smoothed_[i][static_cast<std::size_t>(*hovered_)]});
    for (const Entry& entry : entries) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(series_[entry.series].pen.color());
        painter.drawEllipse(QPointF(x, frame.Y(entry.value)), 3, 3);
    }
    // The dots were drawn in series order. The box lists the highest value first, and stable_sort
    // keeps series order among equal values.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.value > b.value; });
    const int swatch = metrics.height() - 4;
    // The name column is at least as wide as the time heading, which shares that column.
    int nameWidth = metrics.horizontalAdvance(TimeText(*hovered_));
    int valueWidth = 0;
    for (const Entry& entry : entries) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(series_[entry.series].name));
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(ValueText(entry.value)));
    }
    // As many rows as the plot's height holds; the lowest values give way.
    const int rowsThatFit = std::max(1, static_cast<int>(frame.plot.height()) / metrics.height() - 2);
    const int rows = std::min(static_cast<int>(entries.size()), rowsThatFit);
    const double boxWidth = kBoxPadding * 3 + swatch + nameWidth + kBoxPadding * 2 + valueWidth;
    const double boxHeight = kBoxPadding * 2 + metrics.height() * (rows + 1);
    // The box opens right of the hover line and moves to its left when it would cross the plot's
    // right edge; the max below keeps it inside the left edge.
    double boxLeft = x + 12;
    if (boxLeft + boxWidth > frame.plot.right())
        boxLeft = x - 12 - boxWidth;
    const QRectF box(std::max(frame.plot.left(), boxLeft), frame.plot.top() + 4, boxWidth, boxHeight);
    QColor ground = palette().color(QPalette::ToolTipBase);
    // Slightly translucent, so the lines behind the box stay faintly visible.
    ground.setAlpha(235);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.setBrush(ground);
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(palette().color(QPalette::ToolTipText));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRectF(box.left() + kBoxPadding, box.top() + kBoxPadding, box.width(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, TimeText(*hovered_));
    painter.setFont(font());
    for (int row = 0; row < rows; ++row) {
        const Entry& entry = entries[static_cast<std::size_t>(row)];
        const double top = box.top() + kBoxPadding + metrics.height() * (row + 1);
        painter.fillRect(QRectF(box.left() + kBoxPadding, top + 2, swatch, swatch),
                         series_[entry.series].pen.color());
        painter.drawText(QRectF(box.left() + kBoxPadding * 2 + swatch, top, nameWidth, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, series_[entry.series].name);
        painter.drawText(QRectF(box.right() - kBoxPadding - valueWidth, top, valueWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, ValueText(entry.value));
    }
}

// Builds the box's content as plain text: one line per visible series, highest first, with no row
// limit.
QString DpsChart::hoverText() const {
    if (!hovered_)
        return {};
    QStringList lines{TimeText(*hovered_)};
    std::vector<std::pair<double, QString>> entries;
    for (std::size_t i = 0; i < series_.size(); ++i)
        if (series_[i].visible)
            entries.emplace_back(smoothed_[i][static_cast<std::size_t>(*hovered_)], series_[i].name);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [value, name] : entries)
        lines << name + QStringLiteral(": ") + ValueText(value);
    return lines.join(QLatin1Char('\n'));
}

void DpsChart::hoverAt(const QPoint& point) {
    std::optional<std::int64_t> second;
    if (Points() > 0) {
        const Frame frame = PlotFrame();
        // The plot is widened by 4 pixels so its edges are easy to hit. x maps back through the
        // inverse of X, rounds to the nearest second and is clamped into range. Example: 61
        // points, a 600-pixel plot and the pointer 155 pixels in give 155·60/600 = 15.5, rounded
        // to 16.
        if (frame.plot.adjusted(-4, -4, 4, 4).contains(point)) {
            const double at = frame.points <= 1
                                  ? 0
                                  : (point.x() - frame.plot.left()) * static_cast<double>(frame.points - 1) /
                                        frame.plot.width();
            second = std::clamp<std::int64_t>(std::llround(at), 0, frame.points - 1);
        }
    }
    // Repaints only when the second changes, so moving within one second costs no paint.
    if (second != hovered_) {
        hovered_ = second;
        update();
    }
}

void DpsChart::mouseMoveEvent(QMouseEvent* event) {
    hoverAt(event->position().toPoint());
}

void DpsChart::leaveEvent(QEvent*) {
    // Leaving the widget clears the hover, which removes the line and the box.
    hovered_.reset();
    update();
}

void DpsChart::resizeEvent(QResizeEvent*) {
    // PlotFrame lays out from the current size on every paint, so a resize only needs a repaint.
    update();
}

}  // namespace tally::ui
