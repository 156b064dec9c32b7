#pragma once
// Where each character's damage went and when: the damage per target, and for a fight the damage of
// every second and the character's active time. It receives what the accounting books, line by line,
// so that its sums always agree with the character table: per character, the targets add up to DmgAll,
// and the seconds to DmgAll less the share of a class's DoT pool, which has no line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tallyscope/fights.h"
#include "tallyscope/line_time.h"
#include "tallyscope/result_tables.h"
#include "tallyscope/text_index.h"

namespace tally {

// Who a damage line hits: the name before " получает" (as the fight's main target counts it) when the
// line has one, otherwise the text after the first "цели " up to the line's last "." (or its end).
// Empty: the line names nobody.
std::string_view LineTarget(std::string_view line);

// The longest fight that gets a timeline: a day. Damage lines less than the idle gap apart can make a
// "fight" of years, whose seconds would not fit into memory; such a fight gets its targets only.
inline constexpr std::int64_t kMaxTimelineSeconds = 24 * 60 * 60;

// A second counts as active for 5 seconds from each second with damage booked.
inline constexpr std::int64_t kActiveWindowSeconds = 5;

// The seconds covered by the windows [t, t + 5) of the seconds t marked in `booked` (one flag a
// second of the fight), cut at the fight's last second.
std::int64_t ActiveSeconds(const std::vector<std::uint8_t>& booked);

class DamageBreakdown {
  public:
    struct TargetDamage {
        std::string target;  // Windows-1251; empty: no target
        std::int64_t damage = 0;
    };
    struct CharacterDamage {
        std::string name;                   // as the character table stores it (cut), Windows-1251
        std::vector<TargetDamage> targets;  // in the order they were first booked
        std::vector<std::int64_t> seconds;  // damage per second of the fight; empty without a timeline
        std::vector<std::uint8_t> booked;   // 1 where a line booked more than 0 damage
    };

    // A breakdown made again from what was kept of one: its characters in the order they were first
    // booked, and its timeline of `points` seconds from start (none: targets only). It reads as the one
    // it was kept from (Characters, Find, the timeline, the active seconds); it is not booked into.
    // Each character's seconds and flags are fitted to the timeline, so that nothing reads past it.
    static DamageBreakdown Restore(std::vector<CharacterDamage> characters, std::optional<std::int64_t> start,
                                   std::int64_t points);

    // Empties it for the whole log (targets only) or for a fight: the fight's timeline, when it has a
    // timed damage line and lasts at most kMaxTimelineSeconds, starts at its start with its clock where
    // the whole log's stood before it.
    void Reset(const Fight* fight);

    bool HasTimeline() const { return start_.has_value(); }
    std::int64_t Start() const { return start_.value_or(0); }
    // Seconds of the timeline: the fight's duration + 1; 0 without a timeline.
    std::int64_t Points() const { return points_; }

    // Every line of the run, in log order, while there is a timeline: its time, if it has one.
    void SeeTime(const std::optional<LineTime>& time) {
        if (time)
            lastTimed_ = clock_.Advance(*time);
    }
    // Before the accounting books a damage line: whom it hits (LineTarget), with the name's hash.
    void StartLine(std::string_view target, std::size_t targetHash);
    // An amount the accounting books to a character for the line started last.
    void Book(const HashedText& character, std::int64_t amount);
    // An amount booked to a character with no line: no target, no second.
    void BookWithoutLine(std::string_view character, std::int64_t amount);

    const std::vector<CharacterDamage>& Characters() const { return characters_; }
    const CharacterDamage* Find(std::string_view character) const;
    // The active seconds of a character: 0 without a timeline.
    static std::int64_t ActiveSecondsOf(const CharacterDamage& character) {
        return ActiveSeconds(character.booked);
    }

  private:
    std::size_t CharacterAt(const HashedText& name);
    void AddTo(std::size_t character, std::uint32_t target, std::int64_t amount);
    std::uint32_t TargetId(std::string_view target, std::size_t hash);

    std::vector<CharacterDamage> characters_;
    TextIndex characterIndex_;
    // Every target name once, and where each (character, target) pair stands in the character's list.
    static constexpr std::uint32_t kNoTargetId = 0xFFFFFFFFu;
    TextIndex targetIndex_;
    std::vector<std::string> targetNames_;
    std::unordered_map<std::uint64_t, std::uint32_t> pairs_;
    // Most lines hit the target of the line before, and a character mostly hits the target it hit last:
    // both are remembered, so that a booking seldom looks a target or a pair up. Counted with callgrind
    // on the benchmark's generated log, the target lookups fell from 2.2 to 0.6 million instructions.
    std::string lastTarget_;
    std::uint32_t lastTargetId_ = kNoTargetId;
    struct LastPair {
        std::uint32_t target = kNoTargetId;
        std::uint32_t at = 0;  // in the character's targets
        bool known = false;
    };
    std::vector<LastPair> lastPairs_;  // by character

    // The line being booked.
    std::string_view lineTarget_;
    std::size_t lineTargetHash_ = 0;
    std::optional<std::uint32_t> lineTargetId_;
    std::int64_t lineSecond_ = 0;  // from the timeline's start

    std::optional<std::int64_t> start_;
    std::int64_t end_ = 0;
    std::int64_t points_ = 0;
    LineClock clock_;
    std::optional<std::int64_t> lastTimed_;
};

// The breakdown of the rows a character table shows (the mob filter applied), in the table's order: a
// name held by several rows comes once, with the sum of their DmgAll.
struct ShownBreakdown {
    const DamageBreakdown::CharacterDamage* damage;  // null when nothing was booked to the name
    std::string name;
    std::int32_t charClass = 0;
    std::int64_t dmgAll = 0;
};
std::vector<ShownBreakdown> InTableOrder(const DamageBreakdown& breakdown, const CharacterTable& mtList);

}  // namespace tally
