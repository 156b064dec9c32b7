#pragma once
// Feeds the mini-meter from what the main window shows: the table and the seconds of the main grid's
// view (the fight in progress while following, otherwise the fight or the whole log chosen in the
// selector), turned into the mini-meter's rows.
//
// The main window's follow pass hands over to Refresh, so the mini-meter changes in the same pass as
// the grid. Any other change of the grid's table (a calculation, another view chosen, the mob filter)
// is caught from the grid's model and shown once the event loop comes round, however many rows changed.
// A hidden mini-meter reads nothing; it is brought up to date when shown. An idle log changes nothing,
// so it costs nothing.

#include <QObject>
#include <QString>

#include "minimeter/meter_rows.h"
#include "minimeter/mini_meter_window.h"

namespace tally::ui {

class CharacterListModel;
class ShownResults;

// The header of the view shown: «Текущий бой», «Бой №3» or «Весь лог», with the seconds the grid
// divides by.
MeterHeading ShownHeading(ShownResults& shown, const CharacterListModel& gridModel);

// The characters of the view shown, as the mini-meter ranks them; the owner is the row named "ВЫ".
std::vector<MeterEntry> ShownEntries(ShownResults& shown);

class MiniMeterFeed final : public QObject {
  public:
    MiniMeterFeed(ShownResults& shown, const CharacterListModel& gridModel, MiniMeterWindow& window,
                  QObject* parent = nullptr);

    void SetOptions(const MeterOptions& options);
    // Shows the view as it stands now, when the window is shown.
    void Refresh();
    // How many times the window was given rows; for the tests and the measurements.
    int Refreshes() const { return refreshes_; }

  private:
    void Schedule();

    ShownResults& shown_;
    const CharacterListModel& gridModel_;
    MiniMeterWindow& window_;
    MeterOptions options_;
    bool stale_ = true;
    bool scheduled_ = false;
    int refreshes_ = 0;
};

}  // namespace tally::ui
