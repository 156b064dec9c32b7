#pragma once
// Links the windows that show rows by character to the main grid: the character the user chooses in
// the main grid is handed to each of them, which shows that character's rows. Choosing a row in one of
// them does not move the main grid.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace tally::ui {

class TableGrid;

class CharacterLink : public QObject {
  public:
    // Shows the character's rows in one linked window.
    using Follower = std::function<void(const QString& name)>;

    // mainGrid: the grid whose table has a "CharName" field, whichever table it shows.
    explicit CharacterLink(TableGrid* mainGrid, QObject* parent = nullptr);

    void AddFollower(Follower follower);

  private:
    void HandOver(int row);

    TableGrid* mainGrid_;
    std::vector<Follower> followers_;
};

}  // namespace tally::ui
