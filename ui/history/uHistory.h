#pragma once
// «История боёв»: the fights the history holds, newest first, found by a character's or target's name
// and a date range. A fight chosen is shown in the main window; two are compared side by side; the
// selected ones are deleted (after a question) or exported to CSV, one row per fight and character.

#include <QWidget>
#include <functional>
#include <vector>

#include "history/history_keeper.h"
#include "history/history_list_model.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace tally::ui {

// The selector's entry for a fight of the history: «История: бой от 12.12 21:14».
QString StoredFightEntry(const history::FightRecord& record);

class TfHistory final : public QWidget {
    Q_OBJECT

  public:
    // Shows a stored fight in the main window.
    using FightShower = std::function<void(const history::FightRecord&)>;

    TfHistory(HistoryKeeper& keeper, FightShower show, QWidget* parent = nullptr);

    // Reads the list again with the filters as they stand.
    void Refresh();
    // The ids of the selected fights, in the list's order.
    std::vector<std::int64_t> SelectedIds() const;
    HistoryListModel& model() { return model_; }

    void bShowClick();
    void bCompareClick();
    void bDeleteClick();
    void bExportClick();

    // Seams for the tests: the answer to the delete question and the file the export writes.
    std::function<bool(int count)> confirmDelete;
    std::function<QString()> chooseExportFile;

    // The selected fights as CSV (UTF-8 with a byte-order mark, so that a spreadsheet reads the Russian
    // names, CR LF line ends): one row per fight and character.
    QByteArray ExportCsv(const std::vector<std::int64_t>& ids);

  private:
    void FillComparison(QTableWidget* table, QLabel* caption, const history::FightRecord& record);

    HistoryKeeper& keeper_;
    FightShower show_;
    HistoryListModel model_;
    QLineEdit* eSearch_ = nullptr;
    QCheckBox* cbDates_ = nullptr;
    QDateEdit* deFrom_ = nullptr;
    QDateEdit* deTo_ = nullptr;
    QTableView* list_ = nullptr;
    QPushButton* bShow_ = nullptr;
    QPushButton* bCompare_ = nullptr;
    QPushButton* bDelete_ = nullptr;
    QPushButton* bExport_ = nullptr;
    QWidget* comparison_ = nullptr;
    QLabel* lLeft_ = nullptr;
    QLabel* lRight_ = nullptr;
    QTableWidget* tLeft_ = nullptr;
    QTableWidget* tRight_ = nullptr;
    QLabel* lState_ = nullptr;
};

}  // namespace tally::ui
