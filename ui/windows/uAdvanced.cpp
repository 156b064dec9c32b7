#include "windows/uAdvanced.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "app/layout_font.h"
#include "app/layout_scale.h"
#include "app/outer_placement.h"
#include "app/screen_fit.h"
#include "grid/editable_grid.h"
#include "models/skill_stat_model.h"

namespace tally::ui {

TfAdvanced::TfAdvanced(SkillStatTable& mtAdv, const ImgList& images, QWidget* parent)
    : QWidget(parent, Qt::Window),
      model_(new SkillStatModel(mtAdv, this)),
      grid_(new EditableGrid(images, this)) {
    setObjectName(QStringLiteral("fAdvanced"));
    setWindowTitle(QStringLiteral("Расширенная статистика (по скилам)"));
    // Hidden or shown, it never keeps the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(LayoutFont(QStringLiteral("Tahoma"), 13));
    resize(Scaled(582), Scaled(506));

    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setSectionsClickable(false);
    grid_->setTableModel(model_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

DataLink& TfAdvanced::DS() {
    return grid_->dataLink();
}

void TfAdvanced::SelectCharacter(const QString& name) {
    const LinkedTableModel* model = grid_->tableModel();
    if (!model)
        return;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex cell = model->index(row, SkillStatModel::CharColumn);
        if (cell.data(RawValueRole).toString() != name)
            continue;
        grid_->setCurrentIndex(cell);
        grid_->scrollTo(cell, QAbstractItemView::PositionAtTop);
        return;
    }
}

void TfAdvanced::FormCreate(const QRect& mainFrame) {
    // The right edge touches the main window's left edge, whatever width the frame turns out to have.
    // Where that is off the screens, the left edge touches the main window's right edge; where neither
    // side has room, the window is fitted onto the screen from the left side.
    const QSize client = size();
    (new OuterPlacement(this))->Place([mainFrame, client](const QMargins& frame) {
        const QSize outer = client.grownBy(frame);
        const QRect left(QPoint(mainFrame.left() - outer.width(), mainFrame.top()), outer);
        const QRect right(QPoint(mainFrame.right() + 1, mainFrame.top()), outer);
        if (FitOntoScreens(left) == left || FitOntoScreens(right) != right)
            return left;
        return right;
    });
}

}  // namespace tally::ui
