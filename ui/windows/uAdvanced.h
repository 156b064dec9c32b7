#pragma once
// The statistics window: mtAdv, one row per character and skill, in one editable grid. Placed once,
// when the program starts, so that its right edge touches the main window's left edge (or, with no
// room there, its left edge the main window's right edge); closing it only hides it.

#include <QString>
#include <QWidget>

namespace tally {
class SkillStatTable;
}

namespace tally::ui {

class DataLink;
class EditableGrid;
class ImgList;
class SkillStatModel;

class TfAdvanced final : public QWidget {
    Q_OBJECT

  public:
    TfAdvanced(SkillStatTable& mtAdv, const ImgList& images, QWidget* parent = nullptr);

    // The grid's data link with mtAdv.
    DataLink& DS();
    EditableGrid* grid() const { return grid_; }
    SkillStatModel* statModel() const { return model_; }

    // Puts the window's top at the main window's top and its right edge at the main window's left
    // edge, from the main window's outer rectangle; right of the main window when there is no room on
    // its left, and onto the screen when there is room on neither side.
    void FormCreate(const QRect& mainFrame);

    // Makes the first row of the character named the current one and scrolls it to the top; nothing
    // changes when the table has no row of that character.
    void SelectCharacter(const QString& name);

  private:
    SkillStatModel* model_;
    EditableGrid* grid_;
};

}  // namespace tally::ui
