/*
 * Passes the main grid's chosen row on to every follower. HandOver finds the "CharName" column in
 * the grid's current model and reads that row's raw value. It then calls the followers in the
 * order they were added.
 */
#include "windows/character_link.h"

#include "grid/table_grid.h"
#include "models/linked_table_model.h"

namespace tally::ui {

CharacterLink::CharacterLink(TableGrid* mainGrid, QObject* parent) : QObject(parent), mainGrid_(mainGrid) {
    connect(mainGrid_, &TableGrid::rowChosen, this, &CharacterLink::HandOver);
}

void CharacterLink::AddFollower(Follower follower) {
    followers_.push_back(std::move(follower));
}

void CharacterLink::HandOver(int row) {
    const LinkedTableModel* model = mainGrid_->tableModel();
    // A missing model or a missing column makes the choice do nothing.
    const int nameColumn = model ? model->columnOf("CharName") : -1;
    if (nameColumn < 0)
        return;
    const QString name = model->index(row, nameColumn).data(RawValueRole).toString();
    // A row with an empty name is not passed on.
    if (name.isEmpty())
        return;
    for (const Follower& follower : followers_)
        follower(name);
}

}  // namespace tally::ui
