/*
 * Draws the mini-meter and moves or resizes it by hand. ShowView turns the heading and rows into
 * display strings and marks the layout stale. The next paintEvent runs LayOut, which calls
 * LayOutHeader and LayOutRow, when the layout is stale or the size has changed. That fills
 * drawing_ with placed static texts, bars, owner frames and icons, which are then painted in
 * layers. Laid-out texts and scaled icons are kept in hashes across refreshes. The mouse handlers
 * move or resize the window from the drag's starting geometry, and report the result once, on
 * release.
 */
#include "minimeter/mini_meter_window.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/layout_font.h"
#include "app/layout_scale.h"
#include "grid/img_list.h"
#include "minimeter/keep_on_top.h"
#include "minimeter/meter_look.h"
#include "minimeter/mini_meter_settings.h"

namespace tally::ui {
namespace {

// The layout, for 120 pixels per inch like every other window.
constexpr QSize kDefaultLayoutSize{350, 275};  // 280 by 220 at 96 DPI
constexpr int kMinimumLayoutWidth = 200;
constexpr int kCharacterHeight = 14;
constexpr int kPadding = 4;     // inside the window's edge and between a row's parts
constexpr int kRowSpacing = 4;  // above and below the text of a row
constexpr int kGripSize = 14;   // the lower right corner that resizes
// The bars are drawn part-transparent so that the text over them stays white and readable.
constexpr int kBarAlpha = 170;
// Texts laid out are kept for the next refresh up to this many; then they are laid out afresh.
constexpr qsizetype kTextCacheLimit = 1024;

}  // namespace

Qt::WindowFlags MiniMeterWindowFlags(bool clickThrough) {
    // A tool window has no taskbar button; a window that does not accept focus is never activated by
    // the window system, whether it appears or is clicked.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    // ClickThrough() reads this flag back from windowFlags(), so the flag itself is the only
    // record of click-through.
    if (clickThrough)
        flags |= Qt::WindowTransparentForInput;
    return flags;
}

// The window starts without click-through. The minimum height is the header plus kMinRows rows
// plus a padding above and below. FittingRows then gets room = 3 * RowHeight + padding, which
// divides to exactly 3 rows.
MiniMeterWindow::MiniMeterWindow(const ImgList& images, QWidget* parent)
    : QWidget(parent, MiniMeterWindowFlags(false)), images_(images) {
    setObjectName(QStringLiteral("fMiniMeter"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    // paintEvent fills the whole rectangle first, so Qt need not erase the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);  // the resize cursor over the corner
    setFont(LayoutFont(QStringLiteral("Tahoma"), kCharacterHeight));
    setMinimumSize(Scaled(kMinimumLayoutWidth),
                   HeaderHeight() + MiniMeterSettings::kMinRows * RowHeight() + Scaled(kPadding) * 2);
    resize(DefaultSize());
    SetOpacityPercent(85);
}

QSize MiniMeterWindow::DefaultSize() {
    return {Scaled(kDefaultLayoutSize.width()), Scaled(kDefaultLayoutSize.height())};
}

// Negative durations show as 0:00. For example, 125 seconds gives "2:05" and 3725 gives "62:05".
QString MiniMeterWindow::DurationText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void MiniMeterWindow::ShowView(const MeterHeading& heading, const MeterRows& rows) {
    heading_ = heading;
    // A duration of zero or none leaves the text empty. TextWidth then counts it as 0, so the
    // header leaves no gap for it.
    headerDuration_ = heading.seconds && *heading.seconds > 0 ? DurationText(*heading.seconds) : QString();
    headerDps_ = rows.groupDps ? QStringLiteral("%1 ДПС").arg(*rows.groupDps) : QString();
    rows_.clear();
    rows_.reserve(rows.rows.size());
    for (const MeterRow& row : rows.rows) {
        // The value column holds the damage per second when the row has it, and the plain damage
        // otherwise.
        ShownRow shown{row, QString::fromStdString(row.name),
                       QString::number(row.dps ? *row.dps : row.damage),
                       QStringLiteral("%1%").arg(row.sharePercent)};
        rows_.push_back(std::move(shown));
    }
    // Clearing laidOut_ makes the next paintEvent lay out again, even when the size is unchanged.
    laidOut_ = false;
    KeepOnTop(*this);
    update();
}

void MiniMeterWindow::SetClickThrough(bool on) {
    if (on == ClickThrough())
        return;
    // Changing the flags takes the native window down; it comes back where it was, still unfocused.
    const bool shown = isVisible();
    const QRect placed = geometry();
    const double opacity = windowOpacity();
    setWindowFlags(MiniMeterWindowFlags(on));
    // The new native window gets the opacity and the place of the old one.
    setWindowOpacity(opacity);
    setGeometry(placed);
    if (shown)
        show();
}

// The percentage is clamped before conversion: 20 becomes 30 and gives 0.30, while 85 gives 0.85.
void MiniMeterWindow::SetOpacityPercent(int percent) {
    setWindowOpacity(std::clamp(percent, MiniMeterSettings::kMinOpacity, MiniMeterSettings::kMaxOpacity) /
                     100.0);
}

int MiniMeterWindow::RowHeight() const {
    return fontMetrics().height() + Scaled(kRowSpacing);
}

int MiniMeterWindow::HeaderHeight() const {
    return RowHeight() + Scaled(kPadding);
}

// The room left under the header and above the bottom padding is divided by the row height,
// rounding down, so a partly fitting row is not drawn. The count is capped at the rows there are,
// and is 0 when the window is shorter.
int MiniMeterWindow::FittingRows() const {
    const int room = height() - HeaderHeight() - Scaled(kPadding);
    return std::clamp(room / RowHeight(), 0, static_cast<int>(rows_.size()));
}

QRect MiniMeterWindow::GripRect() const {
    const int grip = Scaled(kGripSize);
    return {width() - grip, height() - grip, grip, grip};
}

// The layers go background, header band, bars, owner frames, icons, then the texts, so the texts
// lie over the bars. Bold texts come last because they need the font changed.
void MiniMeterWindow::paintEvent(QPaintEvent*) {
    if (!laidOut_ || drawing_.size != size())
        LayOut();
    QPainter painter(this);
    painter.fillRect(rect(), kMeterBackground);
    painter.fillRect(QRect(0, 0, width(), HeaderHeight()), kMeterHeader);
    for (const auto& [area, color] : drawing_.bars)
        painter.fillRect(area, color);
    painter.setPen(kMeterOwnerMark);
    for (const QRect& frame : drawing_.ownerFrames)
        painter.drawRect(frame);
    for (const auto& [area, icon] : drawing_.icons)
        painter.drawPixmap(area.topLeft(), icon);
    painter.setPen(kMeterText);
    for (const PlacedText& placed : drawing_.texts)
        painter.drawStaticText(placed.at, placed.text);
    painter.setPen(kMeterDimText);
    for (const PlacedText& placed : drawing_.dimTexts)
        painter.drawStaticText(placed.at, placed.text);
    painter.setPen(kMeterOwnerMark);
    for (const PlacedText& placed : drawing_.ownerTexts)
        painter.drawStaticText(placed.at, placed.text);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(kMeterText);
    for (const PlacedText& placed : drawing_.boldTexts)
        painter.drawStaticText(placed.at, placed.text);

    if (!locked_) {
        // Dots across the corner say that it can be dragged.
        const QRect grip = GripRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMeterDimText);
        // The dot is at least 2 pixels. With dot = 2, the bottom row's dots start at x = right-2,
        // right-6 and right-10 at y = bottom-3. The column's dots sit at y = bottom-5 and
        // bottom-9, above the rightmost one.
        const int dot = std::max(2, Scaled(2));
        for (int step = 1; step <= 3; ++step)
            painter.drawRect(grip.right() - step * dot * 2 + dot, grip.bottom() - dot * 2 + 1, dot, dot);
        for (int step = 1; step <= 2; ++step)
            painter.drawRect(grip.right() - dot, grip.bottom() - (step + 1) * dot * 2 + dot + 1, dot, dot);
    }
    painter.setPen(kMeterHeader);
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel because a one-pixel outline reaches one pixel past the
    // right and bottom edges it is given.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Callers use the returned reference at once: a later call may insert into this hash or clear it,
// which can move or drop the entry. Past kTextCacheLimit entries the whole hash is emptied, not
// pruned.
const QStaticText& MiniMeterWindow::Text(const QString& text, bool bold) {
    QHash<QString, QStaticText>& cache = bold ? boldTexts_ : texts_;
    // The names, ranks and shares stay from one refresh to the next; only a few numbers are new.
    if (cache.size() > kTextCacheLimit)
        cache.clear();
    auto found = cache.find(text);
    if (found == cache.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        QFont shaped = font();
        shaped.setBold(bold);
        laidOut.prepare(QTransform(), shaped);
        found = cache.insert(text, laidOut);
    }
    return *found;
}

// A class without an image uses image 0. The key size * kCount + index differs for each size and
// index pair as long as the index stays below ImgList::kCount, so each scaled icon is made once.
const QPixmap& MiniMeterWindow::Icon(int charClass, int size) {
    const int index = ImgList::Has(charClass) ? charClass : 0;
    const int key = size * ImgList::kCount + index;
    auto found = icons_.find(key);
    if (found == icons_.end())
        found = icons_.insert(
            key, images_.pixmap(index).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return *found;
}

// Horizontal placement follows the alignment, and vertical placement is always centred. For
// example, take an area with left 10 and width 100 and a text 40 wide. Right alignment puts the
// text at 70, centring at 40, and anything else at 10.
MiniMeterWindow::PlacedText MiniMeterWindow::Place(const QString& text, const QRect& area,
                                                   Qt::Alignment alignment, bool bold) {
    PlacedText placed{Text(text, bold), {}};
    const QSizeF size = placed.text.size();
    double left = area.left();
    if (alignment & Qt::AlignRight)
        left = area.left() + area.width() - size.width();
    else if (alignment & Qt::AlignHCenter)
        left = area.left() + (area.width() - size.width()) / 2;
    placed.at = QPointF(left, area.top() + (area.height() - size.height()) / 2);
    return placed;
}

// Only a text found too wide is cut. The cut text is then laid out again when it goes through
// Place.
QString MiniMeterWindow::Fitted(const QString& text, int width, bool bold) {
    if (Text(text, bold).size().width() <= width)
        return text;
    QFont shaped = font();
    shaped.setBold(bold);
    return QFontMetrics(shaped).elidedText(text, Qt::ElideRight, width);
}

// The width is rounded up, so a text 23.2 pixels wide takes 24 and is not clipped.
int MiniMeterWindow::TextWidth(const QString& text, bool bold) {
    return text.isEmpty() ? 0 : static_cast<int>(std::ceil(Text(text, bold).size().width()));
}

// drawing_.size is recorded so that paintEvent lays out again after a resize. Rows get rowHeight -
// 1, which leaves a one-pixel gap between neighbouring bars.
void MiniMeterWindow::LayOut() {
    drawing_ = Drawing{};
    drawing_.size = size();
    laidOut_ = true;
    const int pad = Scaled(kPadding);
    const QRect header(0, 0, width(), HeaderHeight());
    LayOutHeader(header);

    const int rowHeight = RowHeight();
    int top = header.bottom() + 1 + pad / 2;
    if (rows_.empty())
        drawing_.dimTexts.push_back(Place(QStringLiteral("Нет урона"),
                                          QRect(pad, top, width() - 2 * pad, rowHeight), Qt::AlignHCenter));
    // As many rows as fit; the rest wait for a taller window.
    const int fitting = FittingRows();
    for (int row = 0; row < fitting; ++row) {
        LayOutRow(QRect(pad, top, width() - 2 * pad, rowHeight - 1), rows_[static_cast<std::size_t>(row)]);
        top += rowHeight;
    }
}

// The header is laid out from the right: the DPS text at the edge, the duration left of it, and
// the name in what remains. For example, take a text area 300 wide, a DPS text 60 wide and a
// padding of 4. The duration area is then 300 - 68 = 232. A duration 30 wide leaves the name 232 -
// 30 - 8 = 194.
void MiniMeterWindow::LayOutHeader(const QRect& area) {
    const int pad = Scaled(kPadding);
    const QRect text = area.adjusted(pad, 0, -pad, 0);
    const int dpsWidth = TextWidth(headerDps_);
    const int durationWidth = TextWidth(headerDuration_);
    drawing_.texts.push_back(Place(headerDps_, text, Qt::AlignRight));
    const QRect durationArea = text.adjusted(0, 0, -(dpsWidth + (dpsWidth ? 2 * pad : 0)), 0);
    drawing_.dimTexts.push_back(Place(headerDuration_, durationArea, Qt::AlignRight));
    const int nameWidth = std::max(0, durationArea.width() - durationWidth - (durationWidth ? 2 * pad : 0));
    drawing_.boldTexts.push_back(Place(Fitted(heading_.viewName, nameWidth, true),
                                       QRect(text.left(), text.top(), nameWidth, text.height()),
                                       Qt::AlignLeft, true));
}

// The rank, icon and name run from the left, and the share and value from the right. The name gets
// the gap between them, cut to fit. The bar covers a fraction of the width, rounded to nearest:
// with width 300 and a bar of 0.333, 99.9 + 0.5 truncates to 100.
void MiniMeterWindow::LayOutRow(const QRect& area, const ShownRow& shown) {
    const int pad = Scaled(kPadding);
    QColor bar = MeterClassColor(shown.row.charClass);
    bar.setAlpha(kBarAlpha);
    const int barWidth = static_cast<int>(area.width() * shown.row.bar + 0.5);
    drawing_.bars.emplace_back(QRect(area.left(), area.top(), barWidth, area.height()), bar);
    if (shown.row.owner)
        drawing_.ownerFrames.push_back(area.adjusted(0, 0, -1, -1));

    int left = area.left() + pad / 2;
    // The rank column is sized on "25", the largest rank that kMaxRows allows, and the share
    // column on "100%". All rows then line up.
    const int rankWidth = TextWidth(QStringLiteral("25"));
    drawing_.dimTexts.push_back(Place(QString::number(shown.row.rank),
                                      QRect(left, area.top(), rankWidth, area.height()), Qt::AlignRight));
    left += rankWidth + pad;
    const int iconSize = std::min(area.height() - 2, ImgList::kSize);
    const QPixmap& icon = Icon(shown.row.charClass, iconSize);
    // A missing icon is skipped, but its space is still left, so the names stay aligned.
    if (!icon.isNull())
        drawing_.icons.emplace_back(
            QRect(left, area.top() + (area.height() - iconSize) / 2, iconSize, iconSize), icon);
    left += iconSize + pad;

    const int shareWidth = TextWidth(QStringLiteral("100%"));
    const QRect shareArea(area.right() - pad / 2 - shareWidth, area.top(), shareWidth, area.height());
    const int valueWidth = TextWidth(shown.value);
    const QRect valueArea(shareArea.left() - pad - valueWidth, area.top(), valueWidth, area.height());
    drawing_.dimTexts.push_back(Place(shown.share, shareArea, Qt::AlignRight));
    drawing_.texts.push_back(Place(shown.value, valueArea, Qt::AlignRight));

    const int nameWidth = std::max(0, valueArea.left() - pad - left);
    PlacedText name = Place(Fitted(shown.name, nameWidth), QRect(left, area.top(), nameWidth, area.height()),
                            Qt::AlignLeft);
    (shown.row.owner ? drawing_.ownerTexts : drawing_.texts).push_back(std::move(name));
}

// A press that is not the left button, or that comes while the window is locked, is not accepted
// and starts no drag.
void MiniMeterWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || locked_) {
        event->ignore();
        return;
    }
    // Moved by hand rather than by the window system's move, which would activate the window.
    drag_ = GripRect().contains(event->position().toPoint()) ? Drag::Resize : Drag::Move;
    // The screen position is recorded because the window moves under the pointer, which would make
    // window-local positions drift.
    dragStart_ = event->globalPosition().toPoint();
    dragGeometry_ = geometry();
    event->accept();
}

// Mouse tracking brings moves without a button, and these only set the cursor. During a drag, each
// move applies the total offset from the start to the starting geometry. A resize never goes below
// the minimum size.
void MiniMeterWindow::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::None) {
        setCursor(!locked_ && GripRect().contains(event->position().toPoint()) ? Qt::SizeFDiagCursor
                                                                               : Qt::ArrowCursor);
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - dragStart_;
    if (drag_ == Drag::Move) {
        move(dragGeometry_.topLeft() + moved);
    } else {
        resize(std::max(minimumWidth(), dragGeometry_.width() + moved.x()),
               std::max(minimumHeight(), dragGeometry_.height() + moved.y()));
    }
}

void MiniMeterWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (drag_ == Drag::None || event->button() != Qt::LeftButton)
        return;
    drag_ = Drag::None;
    // A plain click leaves the geometry unchanged and so reports nothing.
    if (geometry() != dragGeometry_)
        emit placedByUser(geometry());
}

void MiniMeterWindow::contextMenuEvent(QContextMenuEvent* event) {
    emit menuAsked(event->globalPos());
}

}  // namespace tally::ui
