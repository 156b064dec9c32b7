/*
 * Saves and restores what a booking knows ahead of a span of lines: each dot row's last user, the
 * owner class votes and each character's class. KnowledgeOf takes a snapshot with listed last-used
 * changes undone, and StartFrom loads one into tables. KnowledgeNotes keeps append-only logs of
 * dot and class changes. Each Point holds the lengths of those logs and a copy of the votes, so At
 * rebuilds the knowledge at a fight's start by replaying a prefix of them.
 */
#include "tallyscope/prior_knowledge.h"

namespace tally {
namespace {

// LastUsed of every row of mtDots, with the changes taken back, newest first.
std::vector<std::string> DotLastUsers(const DotTable& mtDots, const std::vector<LastUsedChange>& takenBack) {
    std::vector<std::string> users;
    users.reserve(mtDots.RowCount());
    for (const DotRow& row : mtDots.Rows())
        users.push_back(row.lastUsed);
    // Walked from the newest change back, so a row changed twice ends at the value it had before
    // its earliest change; changes to rows past the table are skipped.
    for (auto change = takenBack.rbegin(); change != takenBack.rend(); ++change)
        if (change->row < users.size())
            users[change->row] = change->before;
    return users;
}

}  // namespace

PriorKnowledge KnowledgeOf(const AnalysisTables& tables, const std::vector<LastUsedChange>& takenBack) {
    PriorKnowledge knowledge;
    knowledge.dotLastUsers = DotLastUsers(tables.mtDots, takenBack);
    knowledge.ownerClassVotes = tables.ownerClassVotes;
    auto classes = std::make_shared<KnownClasses>();
    for (const CharacterRow& row : tables.mtList.Rows())
        (*classes)[row.charName] = row.charClass;  // the last row of a name wins
    knowledge.classes = std::move(classes);
    return knowledge;
}

// A null prior only drops the known classes. Otherwise an empty last user leaves the row's own
// value, and rows beyond either the table or the prior stay untouched.
void StartFrom(const PriorKnowledge* prior, AnalysisTables& tables) {
    if (!prior) {
        tables.mtList.SetKnownClasses(nullptr);
        return;
    }
    tables.ownerClassVotes = prior->ownerClassVotes;
    tables.mtList.SetKnownClasses(prior->classes);
    const std::size_t rows = std::min(tables.mtDots.RowCount(), prior->dotLastUsers.size());
    for (std::size_t pos = 0; pos < rows; ++pos) {
        const std::string& user = prior->dotLastUsers[pos];
        if (!user.empty())
            tables.mtDots.Update(pos, [&user](DotRow& row) { row.lastUsed = user; });
    }
}

void KnowledgeNotes::Follow(AnalysisTables& tables) {
    changes_.clear();
    tables.mtDots.KeepChanges(&changes_);
}

// Appends only values that differ from the ones last noted. A new class row starts at -1, so any
// other class is logged the first time it is seen.
KnowledgeNotes::Point KnowledgeNotes::Note(const PriorKnowledge& now, const AnalysisTables& tables) {
    if (dotsNoted_.size() < now.dotLastUsers.size())
        dotsNoted_.resize(now.dotLastUsers.size());
    for (std::size_t row = 0; row < now.dotLastUsers.size(); ++row)
        if (now.dotLastUsers[row] != dotsNoted_[row]) {
            dotsNoted_[row] = now.dotLastUsers[row];
            dotChanges_.push_back({static_cast<std::uint32_t>(row), dotsNoted_[row]});
        }
    // Rows are only appended while a run books, so a row keeps its position.
    const auto& rows = tables.mtList.Rows();
    for (std::size_t row = names_.size(); row < rows.size(); ++row) {
        names_.push_back(rows[row].charName);
        classesNoted_.push_back(-1);
    }
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].charClass != classesNoted_[row]) {
            classesNoted_[row] = rows[row].charClass;
            classChanges_.push_back({static_cast<std::uint32_t>(row), rows[row].charClass});
        }
    return {dotChanges_.size(), classChanges_.size(), tables.ownerClassVotes};
}

void KnowledgeNotes::NoteFightStart(const AnalysisTables& tables) {
    PriorKnowledge now;
    // Unlike NoteStop, this takes back the changes held in changes_.
    now.dotLastUsers = DotLastUsers(tables.mtDots, changes_);
    starts_.push_back(Note(now, tables));
}

void KnowledgeNotes::NoteStop(const AnalysisTables& tables) {
    PriorKnowledge now;
    now.dotLastUsers = DotLastUsers(tables.mtDots, {});
    stop_ = Note(now, tables);
    changes_.clear();
}

// Rows without a change in the prefix stay empty, which StartFrom reads as leaving the row alone.
// Example: changes (row 2, a) then (row 2, b) with dotChanges 1 give row 2 the user a.
PriorKnowledge KnowledgeNotes::At(const Point& point) const {
    PriorKnowledge knowledge;
    knowledge.dotLastUsers.resize(dotsNoted_.size());
    for (std::size_t i = 0; i < point.dotChanges; ++i)
        knowledge.dotLastUsers[dotChanges_[i].row] = dotChanges_[i].lastUser;
    auto classes = std::make_shared<KnownClasses>();
    for (std::size_t i = 0; i < point.classChanges; ++i)
        (*classes)[names_[classChanges_[i].row]] = classChanges_[i].charClass;
    knowledge.classes = std::move(classes);
    knowledge.ownerClassVotes = point.votes;
    return knowledge;
}

PriorKnowledge KnowledgeNotes::Before(std::size_t index) const {
    if (index < starts_.size())
        return At(starts_[index]);
    // Past the noted fight starts, this falls back to the point where the booking stopped, or to
    // empty knowledge if it never stopped.
    if (stop_)
        return At(*stop_);
    return {};
}

std::size_t KnowledgeNotes::MemoryBytes() const {
    std::size_t bytes = starts_.capacity() * sizeof(Point) + classChanges_.capacity() * sizeof(ClassChange) +
                        dotChanges_.capacity() * sizeof(DotChange) +
                        classesNoted_.capacity() * sizeof(std::int32_t);
    for (const DotChange& change : dotChanges_)
        bytes += change.lastUser.capacity() > 15 ? change.lastUser.capacity() : 0;
    for (const std::vector<std::string>* texts : {&names_, &dotsNoted_})
        for (const std::string& text : *texts)
            bytes += sizeof(std::string) + (text.capacity() > 15 ? text.capacity() : 0);
    return bytes;
}

}  // namespace tally
