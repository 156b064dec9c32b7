#pragma once
// Who is who before a view. A view (a fight's table, the fight in progress, a new measurement) counts
// only its own lines, but it starts from what the log had shown before its first line: the last user of
// every DoT skill, the votes for the owner's class, and the class of every character seen. So a player
// who only auto-attacks in a short fight keeps the class the log gave him earlier, and a DoT that ticks
// on from before the view goes to whoever put it on.
//
// A run over the whole log notes this at the start of every fight, as a few changes to what it noted
// before: memory grows with the fights and the characters, not with the log.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tallyscope/accounting.h"

namespace tally {

struct PriorKnowledge {
    // LastUsed of every row of mtDots, by position; rows past the end have none.
    std::vector<std::string> dotLastUsers;
    OwnerClassVotes ownerClassVotes{};
    std::shared_ptr<const KnownClasses> classes = std::make_shared<const KnownClasses>();
};

// What the whole-log tables know now; changes taken back are the LastUsed changes of the lines that
// come after the point wanted, newest last.
PriorKnowledge KnowledgeOf(const AnalysisTables& tables, const std::vector<LastUsedChange>& takenBack = {});

// Starts tables that were just emptied (no rows, counters at 0, no last users) from what the log knew:
// the DoTs' last users, the owner's votes and the classes a new row takes. Without prior they start
// from nothing, as a run over the whole log does.
void StartFrom(const PriorKnowledge* prior, AnalysisTables& tables);

// The notes a run over the whole log takes of who is who at each fight's first line.
class KnowledgeNotes {
  public:
    // Before the first damage line of the next fight is booked. The lines after the previous fight's
    // last damage line were booked already: what they changed of the DoTs' last users is taken back,
    // from the changes the tables' mtDots keeps (see Follow).
    void NoteFightStart(const AnalysisTables& tables);
    // A line that books damage was booked: the changes kept before it are part of the fights' past.
    void DamageLineBooked() { changes_.clear(); }
    // An error ended the booking: the fights after it start from what was booked up to it.
    void NoteStop(const AnalysisTables& tables);

    // Keeps the changes of tables' mtDots from now on (and stops keeping those of any other tables).
    void Follow(AnalysisTables& tables);
    void StopFollowing(AnalysisTables& tables) { tables.mtDots.KeepChanges(nullptr); }
    // The LastUsed changes since the last line that booked damage, oldest first.
    const std::vector<LastUsedChange>& ChangesSinceDamage() const { return changes_; }

    std::size_t FightsNoted() const { return starts_.size(); }
    // What the log showed before fight `index` (from 0); where the booking stopped for a fight that
    // starts after an error; nothing for a fight not noted.
    PriorKnowledge Before(std::size_t index) const;
    // About the memory the notes hold, in bytes.
    std::size_t MemoryBytes() const;

  private:
    struct Point {
        std::size_t dotChanges = 0;
        std::size_t classChanges = 0;
        OwnerClassVotes votes{};
    };
    struct ClassChange {
        std::uint32_t row = 0;  // in names_
        std::int32_t charClass = 0;
    };
    struct DotChange {
        std::uint32_t row = 0;
        std::string lastUser;
    };
    Point Note(const PriorKnowledge& now, const AnalysisTables& tables);
    PriorKnowledge At(const Point& point) const;

    std::vector<Point> starts_;
    std::optional<Point> stop_;
    std::vector<DotChange> dotChanges_;
    std::vector<ClassChange> classChanges_;
    std::vector<std::string> names_;  // of the rows of mtList, as they were appended
    // What was noted last, to note only what changed since.
    std::vector<std::string> dotsNoted_;
    std::vector<std::int32_t> classesNoted_;
    std::vector<LastUsedChange> changes_;
};

}  // namespace tally
