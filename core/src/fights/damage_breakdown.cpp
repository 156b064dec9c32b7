/*
 * Splits a fight's damage by character, by target and by second. Reset empties the breakdown and,
 * for a fight with both ends no more than kMaxTimelineSeconds apart, sizes a per-second timeline;
 * Restore rebuilds one from saved characters. A line is booked by StartLine, which fixes its
 * target and second, then Book calls that share one resolved target id. InTableOrder lines the
 * result up with the character table's visible rows.
 */
#include "tallyscope/damage_breakdown.h"

#include <algorithm>

#include "fields/line_scan_fields.h"
#include "phrases/line_scan.h"
#include "phrases/phrase_search.h"
#include "tallyscope/vocabulary.h"

namespace tally {

namespace {

using namespace tally::literals;
constexpr Phrase kReceivesAfterName = " получает"_cp;
constexpr Phrase kOfTarget = "цели "_cp;

}  // namespace

// The receiver comes first; otherwise the text after "цели " runs to the line's last full stop, or
// to its end when that stop comes before the name. With "цели " at 10, from is 15: a last '.' at
// 20 gives five bytes, one at 8 gives the rest.
std::string_view LineTarget(const LineScan& scan) {
    const std::string_view receiver = ReceiverName(scan);
    if (!receiver.empty())
        return receiver;
    const std::string_view line = scan.Line();
    // A line that names its receiver names nobody else, even when the name before it is empty. The
    // scan knows already whether "получает" is there at all: most lines without a receiver are not
    // searched again.
    if (scan.Has(Mark::Receives) && detail::FindPhrase(line, kReceivesAfterName) != std::string_view::npos)
        return {};
    const std::size_t at = detail::FindPhrase(line, kOfTarget);
    if (at == std::string_view::npos)
        return {};
    const std::size_t from = at + kOfTarget.text.size();
    const std::size_t stop = line.rfind('.');
    const std::size_t end = stop != std::string_view::npos && stop >= from ? stop : line.size();
    return line.substr(from, end - from);
}

std::string_view LineTarget(std::string_view line) {
    return LineTarget(LineScan(line));
}

// Each booked second t opens a window up to t + kActiveWindowSeconds - 1, cut at the timeline's
// end, and a second inside any window counts once. Were the window 5, booked seconds 0 and 10 give
// 10 active seconds, 0 and 2 give 7.
std::int64_t ActiveSeconds(const std::vector<std::uint8_t>& booked) {
    std::int64_t active = 0;
    std::int64_t coveredUntil = 0;  // the seconds before it are covered by a window
    const auto count = static_cast<std::int64_t>(booked.size());
    for (std::int64_t t = 0; t < count; ++t) {
        if (booked[static_cast<std::size_t>(t)])
            coveredUntil = std::min(count, t + kActiveWindowSeconds);
        if (t < coveredUntil)
            ++active;
    }
    return active;
}

void DamageBreakdown::Reset(const Fight* fight) {
    characters_.clear();
    characterIndex_.Reset(0);
    targetIndex_.Reset(0);
    targetNames_.clear();
    lastTarget_.clear();
    lastTargetId_ = kNoTargetId;
    lastPairs_.clear();
    pairs_.clear();
    lineTarget_ = {};
    lineTargetHash_ = 0;
    lineTargetId_.reset();
    lineSecond_ = 0;
    start_.reset();
    end_ = 0;
    points_ = 0;
    lastTimed_.reset();
    clock_ = LineClock();
    // Both end seconds are included, so a fight lasting 60 seconds has 61 points; the clock
    // carries on from the fight's clockBefore.
    if (fight && fight->start && fight->end && *fight->Duration() <= kMaxTimelineSeconds) {
        start_ = fight->start;
        end_ = *fight->end;
        points_ = *fight->Duration() + 1;
        clock_ = LineClock(fight->clockBefore);
    }
}

DamageBreakdown DamageBreakdown::Restore(std::vector<CharacterDamage> characters,
                                         std::optional<std::int64_t> start, std::int64_t points) {
    DamageBreakdown restored;
    restored.Reset(nullptr);
    // Without a start, or past the limit, points_ stays 0 and the resizes below empty each
    // character's seconds and booked.
    if (start && points > 0 && points <= kMaxTimelineSeconds + 1) {
        restored.start_ = start;
        restored.end_ = *start + points - 1;
        restored.points_ = points;
    }
    const auto size = static_cast<std::size_t>(restored.points_);
    for (CharacterDamage& character : characters) {
        character.seconds.resize(size, 0);
        character.booked.resize(size, 0);
        restored.characterIndex_.Add(character.name, restored.characters_.size());
        restored.lastPairs_.emplace_back();
        restored.characters_.push_back(std::move(character));
    }
    return restored;
}

// Clearing lineTargetId_ makes the line's first Book resolve its target again. With start 100, end
// 160 and a last timed line at 170, the line books at second 60.
void DamageBreakdown::StartLine(std::string_view target, std::size_t targetHash) {
    lineTarget_ = target;
    lineTargetHash_ = targetHash;
    lineTargetId_.reset();
    if (start_) {
        // A line without a time stands where the last timed line of the fight stood.
        const std::int64_t at = std::clamp(lastTimed_.value_or(*start_), *start_, end_);
        lineSecond_ = at - *start_;
    }
}

// Ids are positions in targetNames_, in the order names are first met.
std::uint32_t DamageBreakdown::TargetId(std::string_view target, std::size_t hash) {
    const TextIndex::Positions& found = targetIndex_.Find(target, hash);
    if (!found.empty())
        return found.front();
    const auto id = static_cast<std::uint32_t>(targetNames_.size());
    targetNames_.emplace_back(target);
    targetIndex_.Add(target, hash, id);
    return id;
}

std::size_t DamageBreakdown::CharacterAt(const HashedText& name) {
    // The table stores names cut to their width, and so does the breakdown.
    const HashedText key =
        name.text.size() > kNameWidth ? TextIndex::Hashed(name.text.substr(0, kNameWidth)) : name;
    const TextIndex::Positions& found = characterIndex_.Find(key);
    if (!found.empty())
        return found.front();
    // Zeroed seconds and booked arrays are made only when a timeline exists.
    const std::size_t at = characters_.size();
    CharacterDamage& character = characters_.emplace_back();
    character.name = std::string(key.text);
    if (start_) {
        character.seconds.assign(static_cast<std::size_t>(points_), 0);
        character.booked.assign(static_cast<std::size_t>(points_), 0);
    }
    characterIndex_.Add(key.text, key.hash, at);
    lastPairs_.emplace_back();
    return at;
}

void DamageBreakdown::AddTo(std::size_t character, std::uint32_t target, std::int64_t amount) {
    // The character index fills the high 32 bits and the target id the low 32; pairs_ maps the
    // pair to the entry's place in that character's targets.
    const std::uint64_t key = (static_cast<std::uint64_t>(character) << 32) | target;
    auto& targets = characters_[character].targets;
    const auto [pair, added] = pairs_.try_emplace(key, static_cast<std::uint32_t>(targets.size()));
    if (added)
        targets.push_back(
            {std::string(target == kNoTargetId ? std::string_view{} : targetNames_[target]), 0});
    targets[pair->second].damage += amount;
}

void DamageBreakdown::Book(const HashedText& character, std::int64_t amount) {
    const std::size_t at = CharacterAt(character);
    // Worked out once per line; a target equal to the last one resolved reuses its id without a
    // lookup.
    if (!lineTargetId_) {
        if (lineTarget_.empty()) {
            lineTargetId_ = kNoTargetId;
        } else if (lastTargetId_ != kNoTargetId && lineTarget_ == lastTarget_) {
            lineTargetId_ = lastTargetId_;
        } else {
            lineTargetId_ = TargetId(lineTarget_, lineTargetHash_);
            lastTarget_.assign(lineTarget_);
            lastTargetId_ = *lineTargetId_;
        }
    }
    AddTo(at, *lineTargetId_, amount);
    if (start_) {
        CharacterDamage& booked = characters_[at];
        const auto second = static_cast<std::size_t>(lineSecond_);
        booked.seconds[second] += amount;
        // Only a positive amount marks the second as booked for ActiveSeconds.
        if (amount > 0)
            booked.booked[second] = 1;
    }
}

// Books under no target and no second, leaving the current line's target untouched.
void DamageBreakdown::BookWithoutLine(std::string_view character, std::int64_t amount) {
    AddTo(CharacterAt(TextIndex::Hashed(character)), kNoTargetId, amount);
}

const DamageBreakdown::CharacterDamage* DamageBreakdown::Find(std::string_view character) const {
    const TextIndex::Positions& found = characterIndex_.Find(character);
    return found.empty() ? nullptr : &characters_[found.front()];
}

// Rows sharing a charName merge into the first, their dmgAll summed; a character never booked gets
// a null breakdown.
std::vector<ShownBreakdown> InTableOrder(const DamageBreakdown& breakdown, const CharacterTable& mtList) {
    std::vector<ShownBreakdown> shown;
    std::unordered_map<std::string_view, std::size_t> byName;
    for (std::size_t pos = 0; pos < mtList.RowCount(); ++pos) {
        if (!mtList.IsVisible(pos))
            continue;
        const CharacterRow& row = mtList.At(pos);
        const auto [same, added] = byName.try_emplace(row.charName, shown.size());
        if (!added) {
            shown[same->second].dmgAll += row.dmgAll;
            continue;
        }
        shown.push_back({breakdown.Find(row.charName), row.charName, row.charClass, row.dmgAll});
    }
    return shown;
}

}  // namespace tally
