#pragma once
// The mini-meter's window: a small frameless window that stays above the other windows, the game's
// included, and never takes the keyboard focus from it, not when it appears, not when it is repainted,
// and not when it is dragged. It draws a header (the view's name, its duration, the group's damage per
// second) and one row per character (rank, class icon, name, damage per second, share and a bar in the
// class's colour), the log owner's row marked.
//
// Dragging it anywhere moves it and dragging its lower right corner resizes it, unless it is locked.
// With click-through on, the mouse goes to the window below; its menu is then out of reach, and the
// main window's button and the settings window switch it instead.

#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "minimeter/meter_rows.h"

namespace tally::ui {

class ImgList;

// What the header shows.
struct MeterHeading {
    QString viewName;                     // «Текущий бой», «Бой №3» or «Весь лог»
    std::optional<std::int64_t> seconds;  // the view's time in combat, none where it has no timed line
};

// The window flags of the mini-meter: frameless, above the others, no taskbar button, never focused,
// and with click-through the mouse passes to the window below.
Qt::WindowFlags MiniMeterWindowFlags(bool clickThrough);

class MiniMeterWindow final : public QWidget {
    Q_OBJECT

  public:
    static constexpr char kTitle[] = "Tallyscope — мини-метр";

    explicit MiniMeterWindow(const ImgList& images, QWidget* parent = nullptr);

    // The size it opens with, about 280 by 220 pixels at 96 DPI, scaled with the display.
    static QSize DefaultSize();

    void ShowView(const MeterHeading& heading, const MeterRows& rows);
    const MeterHeading& Heading() const { return heading_; }
    std::size_t RowCount() const { return rows_.size(); }
    // How many of the rows the window's height has room for.
    int FittingRows() const;

    void SetLocked(bool locked) { locked_ = locked; }
    bool Locked() const { return locked_; }
    void SetClickThrough(bool on);
    bool ClickThrough() const { return windowFlags().testFlag(Qt::WindowTransparentForInput); }
    void SetOpacityPercent(int percent);

    // "m:ss"; minutes go past 59 rather than to hours.
    static QString DurationText(std::int64_t seconds);

  signals:
    // The user moved or resized the window to geometry.
    void placedByUser(const QRect& geometry);
    // The context menu was asked for at a point of the screen.
    void menuAsked(const QPoint& globalPos);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    struct ShownRow {
        MeterRow row;
        QString name;
        QString value;  // the damage per second, or the damage where the view has no duration
        QString share;
    };
    // A text laid out once and drawn at its place: shaping the texts anew on every repaint costs most
    // of a repaint's time.
    struct PlacedText {
        QStaticText text;
        QPointF at;
    };
    // What a repaint draws, worked out when the rows or the window's size change.
    struct Drawing {
        QSize size;
        std::vector<PlacedText> texts;
        std::vector<PlacedText> dimTexts;
        std::vector<PlacedText> boldTexts;
        std::vector<PlacedText> ownerTexts;
        std::vector<std::pair<QRect, QColor>> bars;
        std::vector<QRect> ownerFrames;
        std::vector<std::pair<QRect, QPixmap>> icons;
    };
    enum class Drag { None, Move, Resize };

    int RowHeight() const;
    int HeaderHeight() const;
    QRect GripRect() const;
    void LayOut();
    void LayOutHeader(const QRect& area);
    void LayOutRow(const QRect& area, const ShownRow& shown);
    // The text laid out in the window's font, or its bold face.
    const QStaticText& Text(const QString& text, bool bold = false);
    const QPixmap& Icon(int charClass, int size);
    PlacedText Place(const QString& text, const QRect& area, Qt::Alignment alignment, bool bold = false);
    // The text, cut with an ellipsis where it is wider than width.
    QString Fitted(const QString& text, int width, bool bold = false);
    int TextWidth(const QString& text, bool bold = false);

    const ImgList& images_;
    MeterHeading heading_;
    QString headerDuration_;
    QString headerDps_;
    std::vector<ShownRow> rows_;
    Drawing drawing_;
    QHash<QString, QStaticText> texts_;
    QHash<QString, QStaticText> boldTexts_;
    QHash<int, QPixmap> icons_;
    bool laidOut_ = false;
    bool locked_ = false;
    Drag drag_ = Drag::None;
    QPoint dragStart_;    // the pointer on the screen where the drag began
    QRect dragGeometry_;  // the window's geometry where the drag began
};

}  // namespace tally::ui
