/*
 * Keeps one MiniMeterSettings as the single record of the switches. Each setter writes it, passes
 * the value on to the window or the feed, and calls Changed. Changed marks the meter as used and
 * emits settingsChanged, so the button and any other watcher read the new value from Settings().
 * Load applies a file's values, and Save writes them back only once something was used or the
 * section already exists. Showing always goes through Place, which fits the last known geometry
 * onto the screens as they are at that moment.
 */
#include "minimeter/mini_meter.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "minimeter/mini_meter_feed.h"
#include "minimeter/mini_meter_window.h"

namespace tally::ui {
namespace {

// The screens' available areas, the primary screen's first: a window that lies on none goes there.
QList<QRect> AvailableAreas() {
    // The list may be empty when there is no primary screen and no other screen, and callers check
    // for that.
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    return areas;
}

QAction* AddSwitch(QMenu& menu, const char* name, const QString& text, bool on) {
    QAction* action = menu.addAction(text);
    // The object name lets the action be found by name on the menu.
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    action->setChecked(on);
    return action;
}

}  // namespace

// window_ is built before feed_, because the feed is handed the window. The feed is a Qt child of
// this object, so it is deleted with it, while window_ is owned through the unique_ptr.
MiniMeter::MiniMeter(ShownResults& shown, const CharacterListModel& gridModel, const ImgList& images,
                     std::function<void()> copyReport, QObject* parent)
    : QObject(parent),
      window_(std::make_unique<MiniMeterWindow>(images)),
      feed_(new MiniMeterFeed(shown, gridModel, *window_, this)),
      copyReport_(std::move(copyReport)) {
    window_->SetOpacityPercent(settings_.opacity);
    // A move or resize by the user is recorded at once and counts as use, so Save writes it.
    connect(window_.get(), &MiniMeterWindow::placedByUser, this, [this](const QRect& geometry) {
        settings_.geometry = geometry;
        used_ = true;
    });
    connect(window_.get(), &MiniMeterWindow::menuAsked, this, [this](const QPoint& at) {
        // A new menu is built on every request, so its checks always match settings_. It is
        // parented to the window and deleted once it closes.
        QMenu* menu = BuildMenu(window_.get());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
}

// Defined here, where MiniMeterWindow and MiniMeterFeed are complete types, as the unique_ptr
// requires.
MiniMeter::~MiniMeter() = default;

void MiniMeter::Load(const QString& settingsPath) {
    // The window's minimum size is passed in so that a stored size smaller than it is raised to
    // it.
    settings_ = LoadMiniMeterSettings(settingsPath, window_->minimumSize());
    window_->SetLocked(settings_.locked);
    window_->SetClickThrough(settings_.clickThrough);
    window_->SetOpacityPercent(settings_.opacity);
    feed_->SetOptions({settings_.rows, settings_.showMobs});
    // SetShown sets visible back to true, places and shows the window, and marks the meter as
    // used, so a meter restored as shown is saved again.
    if (settings_.visible) {
        settings_.visible = false;
        SetShown(true);
    }
    // Emitted directly, not through Changed, so that loading alone does not mark the meter as
    // used.
    emit settingsChanged();
}

void MiniMeter::Save(const QString& settingsPath) {
    // An options.ini the user never touched through the mini-meter does not gain an [OVERLAY]
    // section.
    if (!used_ && !HasMiniMeterSettings(settingsPath))
        return;
    // Once placed, the window's current geometry is written, not the last one recorded.
    if (placed_)
        settings_.geometry = window_->geometry();
    SaveMiniMeterSettings(settingsPath, settings_);
}

void MiniMeter::Refresh() {
    feed_->Refresh();
}

void MiniMeter::AttachButton(QPushButton* button) {
    button_ = button;
    button->setCheckable(true);
    button->setChecked(settings_.visible);
    connect(button, &QPushButton::clicked, this, &MiniMeter::SetShown);
    // The button's check follows every change of the visible switch, including the menu's «Скрыть»
    // and Load.
    connect(this, &MiniMeter::settingsChanged, button, [this] {
        if (button_)
            button_->setChecked(settings_.visible);
    });
}

void MiniMeter::Place() {
    const QList<QRect> areas = AvailableAreas();
    // A stored geometry is fitted onto the screens. Without one the window goes to the default
    // place on the primary area. With neither, the window is left where it is.
    if (settings_.geometry)
        window_->setGeometry(PlaceMiniMeter(*settings_.geometry, areas));
    else if (!areas.isEmpty())
        window_->setGeometry(DefaultMiniMeterPlace(window_->size(), areas.front()));
    placed_ = true;
}

void MiniMeter::SetShown(bool shown) {
    used_ = true;
    // Nothing happens only when the switch and the window agree. A window hidden by other means is
    // still shown again.
    if (shown == settings_.visible && shown == window_->isVisible())
        return;
    settings_.visible = shown;
    if (shown) {
        // Placed again on every show: a monitor may have gone since it was hidden.
        if (placed_)
            settings_.geometry = window_->geometry();
        Place();
        window_->show();
        // The feed reads nothing while the window is hidden, so it is asked for the view as it
        // stands right after showing.
        feed_->Refresh();
    } else {
        if (placed_)
            settings_.geometry = window_->geometry();
        window_->hide();
    }
    Changed();
}

void MiniMeter::SetLocked(bool locked) {
    settings_.locked = locked;
    window_->SetLocked(locked);
    // Asks for a repaint so that the window's look follows the lock at once.
    window_->update();
    Changed();
}

void MiniMeter::SetClickThrough(bool on) {
    settings_.clickThrough = on;
    window_->SetClickThrough(on);
    Changed();
}

void MiniMeter::SetOpacity(int percent) {
    // A value outside the allowed range is pulled to the nearest bound, so a stored or passed
    // value never leaves it.
    settings_.opacity = std::clamp(percent, MiniMeterSettings::kMinOpacity, MiniMeterSettings::kMaxOpacity);
    window_->SetOpacityPercent(settings_.opacity);
    Changed();
}

void MiniMeter::SetRows(int rows) {
    settings_.rows = std::clamp(rows, MiniMeterSettings::kMinRows, MiniMeterSettings::kMaxRows);
    // SetOptions refreshes at once, so the new row count shows without waiting for the next follow
    // pass.
    feed_->SetOptions({settings_.rows, settings_.showMobs});
    Changed();
}

void MiniMeter::SetShowMobs(bool show) {
    settings_.showMobs = show;
    feed_->SetOptions({settings_.rows, settings_.showMobs});
    Changed();
}

void MiniMeter::Changed() {
    used_ = true;
    emit settingsChanged();
}

// The actions take their checks from settings_ at build time and call the setters, which emit
// settingsChanged for every other place that shows the switch.
QMenu* MiniMeter::BuildMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("mMiniMeter"));
    connect(AddSwitch(*menu, "aLock", QStringLiteral("Закрепить положение"), settings_.locked),
            &QAction::toggled, this, &MiniMeter::SetLocked);
    QAction* clickThrough =
        AddSwitch(*menu, "aClickThrough", QStringLiteral("Пропускать щелчки в игру"), settings_.clickThrough);
    clickThrough->setToolTip(QStringLiteral("Снова включить меню: кнопка «Мини-метр» или окно настроек"));
    connect(clickThrough, &QAction::toggled, this, &MiniMeter::SetClickThrough);

    QMenu* opacity = menu->addMenu(QStringLiteral("Непрозрачность"));
    opacity->setObjectName(QStringLiteral("mOpacity"));
    // The group makes the choices exclusive. A stored opacity that is in range but not one of the
    // choices leaves none of them checked; the same holds for rows below.
    auto* opacityGroup = new QActionGroup(opacity);
    for (int percent : kOpacityChoices) {
        QAction* choice = opacity->addAction(QStringLiteral("%1 %").arg(percent));
        choice->setCheckable(true);
        choice->setChecked(percent == settings_.opacity);
        choice->setData(percent);
        opacityGroup->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, percent] { SetOpacity(percent); });
    }
    QMenu* rows = menu->addMenu(QStringLiteral("Строк"));
    rows->setObjectName(QStringLiteral("mRows"));
    auto* rowGroup = new QActionGroup(rows);
    for (int count : kRowChoices) {
        QAction* choice = rows->addAction(QString::number(count));
        choice->setCheckable(true);
        choice->setChecked(count == settings_.rows);
        choice->setData(count);
        rowGroup->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, count] { SetRows(count); });
    }
    connect(AddSwitch(*menu, "aShowMobs", QStringLiteral("НПС"), settings_.showMobs), &QAction::toggled, this,
            &MiniMeter::SetShowMobs);
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("Скопировать отчёт"));
    copy->setObjectName(QStringLiteral("aCopy"));
    // The copy action does nothing when no copy callback was given.
    connect(copy, &QAction::triggered, this, [this] {
        if (copyReport_)
            copyReport_();
    });
    QAction* hide = menu->addAction(QStringLiteral("Скрыть"));
    hide->setObjectName(QStringLiteral("aHide"));
    connect(hide, &QAction::triggered, this, [this] { SetShown(false); });
    return menu;
}

}  // namespace tally::ui
