#pragma once
// What the accounting rules ask of one line, each answer worked out at most once and only when a rule
// needs it. Actor, skill key, critical flag, class and the DoT test cannot change while one line is
// booked; the last user of a DoT skill can, so it is not kept here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fields/line_class.h"
#include "fields/line_scan_fields.h"
#include "phrases/line_scan.h"
#include "tallyscope/accounting.h"
#include "tallyscope/line_fields.h"
#include "tallyscope/vocabulary.h"

namespace tally {

// The strings a line's keys are cut into, kept by whoever books lines one after another and reused
// from line to line, so that cutting keys does not allocate for every line. (Not thread_local: MinGW's
// runtime frees those at a thread's end after it has let their memory go.)
struct KeyScratch {
    std::string skillKey;
    std::string actorKey;
};

class LineFacts {
  public:
    LineFacts(std::string_view line, AnalysisTables& tables, KeyScratch& scratch)
        : scan_(line), tables_(tables), scratch_(scratch) {}

    std::string_view Line() const { return scan_.Line(); }
    bool Has(Mark mark) const { return scan_.Has(mark); }

    std::string_view Actor() {
        if (!actor_)
            actor_ = ExtractActorName(scan_);
        return *actor_;
    }
    std::string_view RawSkill() {
        if (!rawSkill_)
            rawSkill_ = ExtractSkillName(scan_);
        return *rawSkill_;
    }
    std::string_view SkillKey() {
        if (!skillKeyView_)
            skillKeyView_ = StripRankNumeralsView(RawSkill(), scratch_.skillKey);
        return *skillKeyView_;
    }
    HashedText HashedSkillKey() {
        if (!skillKeyHash_)
            skillKeyHash_ = TextIndex::Hash(SkillKey());
        return {SkillKey(), *skillKeyHash_};
    }
    HashedText HashedActor() {
        if (!actorHash_)
            actorHash_ = TextIndex::Hash(Actor());
        return {Actor(), *actorHash_};
    }
    bool ActorIsSkill() {
        if (!actorIsSkill_)
            actorIsSkill_ = StripsTo(Actor(), SkillKey(), scratch_.actorKey);
        return *actorIsSkill_;
    }
    bool IsDot() {
        if (!dot_)
            dot_ = tables_.mtDots.Lists(HashedSkillKey());
        return *dot_;
    }
    std::int32_t Class() {
        if (!class_)
            class_ = ResolveLineClass(scan_, RawSkill(), SkillKey(), tables_.mtSkills, tables_.mtDots);
        return *class_;
    }
    int Critical() const { return IsCriticalHit(scan_) ? 1 : 0; }
    bool IsDamage() const { return scan_.Has(Mark::Units) && scan_.Has(Mark::OfDamage); }
    std::string_view Receiver() const { return ReceiverName(scan_); }
    std::string_view Target() const { return LineTarget(scan_); }
    // The elemental a decomposition command is booked under.
    std::string_view Elemental() const { return ElementalName(scan_.Line()); }
    // The source named on a magic-damage line, booked as a summon.
    std::string_view MagicSource() const { return scan_.Between(Mark::Separator, phrase::kMagicSourceEnd); }
    // Parsed by the first rule that books; a line no rule books is never parsed.
    std::int32_t Amount() {
        if (!amount_)
            amount_ = ParseDamageAmount(scan_);
        return *amount_;
    }

  private:
    LineScan scan_;
    AnalysisTables& tables_;
    std::optional<std::string_view> actor_;
    std::optional<std::string_view> rawSkill_;
    std::optional<bool> dot_;
    std::optional<std::int32_t> class_;
    std::optional<std::int32_t> amount_;
    std::optional<std::size_t> skillKeyHash_;
    std::optional<std::size_t> actorHash_;
    KeyScratch& scratch_;
    std::optional<std::string_view> skillKeyView_;  // into the line or scratch_.skillKey
    std::optional<bool> actorIsSkill_;
};

}  // namespace tally
