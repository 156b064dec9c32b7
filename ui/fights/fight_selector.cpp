/*
 * Keeps the combo box's entries in a fixed order. An optional "Текущий бой" stands at 0, then come
 * the whole log and one entry per fight, and last at most one stored fight of the history, whose
 * place storedEntry_ records. Each insert or removal moves storedEntry_ or WholeLogEntry to match.
 * The activated handler turns an entry back into a fight index. The box can also follow its
 * parent's width through an event filter.
 */
#include "fights/fight_selector.h"

#include <QAbstractItemView>
#include <QEvent>
#include <algorithm>

#include "tallyscope/damage_report.h"

namespace tally::ui {

FightSelector::FightSelector(QWidget* parent) : QComboBox(parent) {
    SetFights({});
    // Only the user's choice switches the tables; the program's own resets after a run do not.
    connect(this, &QComboBox::activated, this, [this](int entry) {
        if (entry == storedEntry_)
            return;
        if (currentFightEntry_ && entry == 0)
            emit currentFightChosen();
        else
            emit fightChosen(entry - WholeLogEntry() - 1);
    });
}

void FightSelector::SetFights(const std::vector<Fight>& fights) {
    clear();
    // clear() has removed the stored entry along with the rest.
    storedEntry_ = -1;
    if (currentFightEntry_)
        addItem(QString::fromUtf8(kCurrentFight));
    addItem(QString::fromUtf8(kWholeLog));
    for (const Fight& fight : fights)
        addItem(QString::fromStdString(FightSummary(fight)));
    setCurrentIndex(WholeLogEntry());
    FitListWidth();
}

void FightSelector::UpdateFights(const std::vector<Fight>& fights) {
    // The stored entry sits last, so it is dropped before the fights are compared by position;
    // otherwise it would be taken for a fight.
    if (storedEntry_ >= 0) {
        removeItem(storedEntry_);
        storedEntry_ = -1;
    }
    const int first = WholeLogEntry() + 1;
    // More fight entries than fights means the log was started anew, so the list is rebuilt rather
    // than compared by position.
    if (static_cast<std::size_t>(count() - first) > fights.size()) {
        SetFights(fights);
        if (currentFightEntry_)
            setCurrentIndex(0);
        return;
    }
    bool changed = false;
    for (std::size_t i = 0; i < fights.size(); ++i) {
        const QString text = QString::fromStdString(FightSummary(fights[i]));
        const int entry = first + static_cast<int>(i);
        // Entries whose text is unchanged are left alone, so the choice and the open list are not
        // disturbed.
        if (entry < count() && itemText(entry) == text)
            continue;
        if (entry < count())
            setItemText(entry, text);
        else
            addItem(text);
        changed = true;
    }
    if (changed)
        FitListWidth();
}

void FightSelector::ShowStoredFight(const QString& text) {
    if (storedEntry_ >= 0)
        removeItem(storedEntry_);
    addItem(text);
    storedEntry_ = count() - 1;
    setCurrentIndex(storedEntry_);
    FitListWidth();
}

void FightSelector::SetCurrentFightEntry(bool shown) {
    if (shown == currentFightEntry_)
        return;
    const int chosen = currentIndex();
    currentFightEntry_ = shown;
    // Inserting or removing at 0 shifts the stored entry by one place.
    if (storedEntry_ >= 0)
        storedEntry_ += shown ? 1 : -1;
    if (shown) {
        insertItem(0, QString::fromUtf8(kCurrentFight));
        setCurrentIndex(chosen + 1);
    } else {
        removeItem(0);
        // If "Текущий бой" itself was chosen, entry 0 is chosen, which is now the whole log.
        setCurrentIndex(chosen > 0 ? chosen - 1 : 0);
    }
}

void FightSelector::ChooseCurrentFight() {
    if (currentFightEntry_)
        setCurrentIndex(0);
}

void FightSelector::FitListWidth() {
    // The list opens wide enough for the longest entry, even where the box itself is narrower.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
}

void FightSelector::StretchToParent(int minimumWidth, int rightMargin) {
    minimumWidth_ = minimumWidth;
    rightMargin_ = rightMargin;
    if (QWidget* parent = parentWidget())
        parent->installEventFilter(this);
    FitToParent();
}

void FightSelector::MoveLeftEdgeTo(int x) {
    // Example: a box at x 100 with minimum width 300, moved to x 150, gets minimum 250, so its
    // narrowest right edge stays at 400.
    minimumWidth_ = std::max(0, minimumWidth_ - (x - this->x()));  // the narrowest box ends where it did
    move(x, y());
    FitToParent();
}

bool FightSelector::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        FitToParent();
    return QComboBox::eventFilter(watched, event);
}

void FightSelector::FitToParent() {
    const QWidget* parent = parentWidget();
    // A negative margin means StretchToParent was never called, so the width is left alone.
    if (!parent || rightMargin_ < 0)
        return;
    resize(std::max(minimumWidth_, parent->width() - rightMargin_ - x()), height());
}

}  // namespace tally::ui
