#pragma once
// The chart of the «График» tab: damage per second over a fight's seconds, one line per character and
// one for the group's total, drawn with QPainter. The damage of each second is smoothed by a trailing
// moving average (the mean of the last N seconds, fewer at the fight's start), so a line at t reads
// "the DPS of the last N seconds". The time axis is m:ss from the fight's start; the hover shows the
// second under the pointer and every value at it, highest first.

#include <QPen>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

namespace tally::ui {

class DpsChart final : public QWidget {
    Q_OBJECT

  public:
    struct Series {
        QString name;
        QPen pen;
        std::vector<std::int64_t> damage;  // per second of the fight
        bool visible = true;
    };

    explicit DpsChart(QWidget* parent = nullptr);

    // The lines of a fight of `points` seconds whose first second is startText (for the caption). An
    // empty set of series shows `emptyText` instead.
    void setSeries(std::vector<Series> series);
    void setEmptyText(const QString& text);
    const std::vector<Series>& series() const { return series_; }
    void setSeriesVisible(int index, bool visible);

    // The seconds of the moving average: 1, 5, 10 or 30.
    void setSmoothing(int seconds);
    int smoothing() const { return smoothing_; }
    // The smoothed damage per second of series `index` at `second`.
    double valueAt(int index, std::int64_t second) const;

    // The second under the pointer, and the text its box shows; none when the pointer is elsewhere.
    std::optional<std::int64_t> hoveredSecond() const { return hovered_; }
    QString hoverText() const;
    // Hovers as the pointer at this point of the widget would.
    void hoverAt(const QPoint& point);

    // The chart as it is drawn now, on a white ground, at the widget's size.
    QImage render() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Frame;  // where the plot stands and how values map to pixels
    Frame PlotFrame() const;
    void Draw(QPainter& painter) const;
    void Smooth();
    std::int64_t Points() const;

    std::vector<Series> series_;
    std::vector<std::vector<double>> smoothed_;
    int smoothing_ = 5;
    QString emptyText_;
    std::optional<std::int64_t> hovered_;
};

}  // namespace tally::ui
