/*
 * Builds the per-line answers for the multi-threaded run. ReferenceLookup copies the skill and DoT
 * names, with their class numbers, into indexes that worker threads can share. TextStore keeps
 * texts the workers build in chunks that stay put for the life of a block. ComputeLine scans one
 * line once and fills a ComputedLine with only the answers that the method and LineWork can ask
 * for.
 */
#include "run/computed_line.h"

#include <cstring>

#include "fields/line_class.h"
#include "fields/line_scan_fields.h"
#include "tallyscope/fights.h"
#include "tallyscope/line_fields.h"

namespace tally {

ReferenceLookup::ReferenceLookup(const SkillTable& mtSkills, const DotTable& mtDots) {
    skills_.Reset(0);
    // Each name maps to its row positions in table order, a name listed twice included; the class
    // lookups use the last position found.
    for (std::size_t pos = 0; pos < mtSkills.RowCount(); ++pos) {
        skills_.Add(mtSkills.At(pos).skillName, pos);
        skillClasses_.push_back(mtSkills.At(pos).classNo);
    }
    dots_.Reset(0);
    for (std::size_t pos = 0; pos < mtDots.RowCount(); ++pos) {
        dots_.Add(mtDots.At(pos).skillName, pos);
        dotClasses_.push_back(mtDots.At(pos).classNo);
    }
}

std::string_view TextStore::Keep(std::string_view text) {
    if (text.empty())
        return {};
    // A new chunk is started when the last one lacks room; it is kChunk bytes, or the text's size
    // if larger, so a 70000-byte text gets a chunk of exactly 70000.
    if (chunks_.empty() || chunkSize_ - used_ < text.size()) {
        chunkSize_ = std::max(kChunk, text.size());
        chunks_.push_back(std::make_unique<char[]>(chunkSize_));
        used_ = 0;
    }
    // Earlier chunks are never reallocated, so views handed out before stay valid until Clear.
    char* at = chunks_.back().get() + used_;
    std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    return {at, text.size()};
}

void TextStore::Clear() {
    // The first chunk is kept for the next block; larger ones, made for a huge line, are let go.
    if (chunks_.size() > 1 || chunkSize_ > kChunk) {
        chunks_.clear();
        chunkSize_ = 0;
    }
    used_ = 0;
}

namespace {

void Set(ComputedLine& out, const LineScan& scan, Mark mark) {
    // Sets bit number mark in out.marks when the scan found that phrase.
    if (scan.Has(mark))
        out.marks |= 1u << static_cast<unsigned>(mark);
}

}  // namespace

void ComputeLine(std::string_view line, const LineWork& work, const ReferenceLookup& lookup, TextStore& store,
                 LineScratch& scratch, ComputedLine& out) {
    out.text = line;
    const LineScan scan(line);
    for (const Mark mark : {Mark::Units, Mark::OfDamage, Mark::Uses})
        Set(out, scan, mark);
    const bool units = scan.Has(Mark::Units);
    const bool ofDamage = scan.Has(Mark::OfDamage);
    const bool uses = scan.Has(Mark::Uses);
    // A damage line holds both the units and the "of damage" phrases.
    out.damage = units && ofDamage;
    if (work.splitFights || work.times)
        out.time = scratch.times.Read(line);
    if (work.splitFights && out.damage)
        out.receiver = ReceiverName(scan);
    if (work.targets && out.damage) {
        out.target = LineTarget(scan);
        out.targetHash = TextIndex::Hash(out.target);
    }

    // Which answers the rules of the method can ask for this line.
    bool actorAndSkill = out.damage;
    // On a non-damage line Method 2 needs nothing more. Method 1 needs the actor and skill for a
    // "uses" line, and also for a line with the "shows up" and "of character" phrases when neither
    // damage phrase is present; "of character" is checked only after "shows up".
    if (!out.damage && !work.dividing && !units && !ofDamage) {
        Set(out, scan, Mark::ShowsUp);
        if (scan.Has(Mark::ShowsUp))
            Set(out, scan, Mark::OfCharacter);
        actorAndSkill = uses || (scan.Has(Mark::ShowsUp) && scan.Has(Mark::OfCharacter));
    } else if (!out.damage && !work.dividing) {
        actorAndSkill = uses;
    }
    if (!actorAndSkill)
        return;

    std::string& skillKey = scratch.skillKey;
    std::string& actorKey = scratch.actorKey;
    out.actor = ExtractActorName(scan);
    const std::string_view rawSkill = ExtractSkillName(scan);
    // Most keys are a stretch of the line itself (numerals, if any, stand at the skill's end): those are
    // not copied, and a huge one is not held a third time.
    bool rankedSkill = false;
    const std::string_view key = StripRankNumeralsView(rawSkill, skillKey, &rankedSkill);
    // A key built in scratch.skillKey is copied into the store, because the scratch is overwritten
    // by the next line; a key that is a stretch of the line stays a view into it.
    out.skillKey = key.data() == skillKey.data() ? store.Keep(key) : key;
    out.skillKeyHash = TextIndex::Hash(out.skillKey);
    out.actorHash = TextIndex::Hash(out.actor);
    // actorKey is scratch space that StripsTo fills while comparing the actor with the skill key.
    out.actorIsSkill = StripsTo(out.actor, out.skillKey, actorKey);
    out.isDot = lookup.IsDot(out.skillKey, out.skillKeyHash);
    // Non-damage lines stop here: the hit marks, class and amount are asked for only on damage
    // lines.
    if (!out.damage)
        return;

    for (const Mark mark : {Mark::Hits, Mark::MagicDamage, Mark::OwnerHit, Mark::Receives})
        Set(out, scan, mark);
    const bool magic = scan.Has(Mark::MagicDamage);
    // Decomposition is looked for only on a receiving line that is neither a "uses" line nor magic
    // damage.
    if (scan.Has(Mark::Receives) && !uses && !magic) {
        Set(out, scan, Mark::Decomposition);
        if (scan.Has(Mark::Decomposition))
            out.elemental = ElementalName(line);
    }
    if (magic)
        out.magicSource = scan.Between(Mark::Separator, phrase::kMagicSourceEnd);
    // Both class lookups reuse the skill key's hash, which holds as long as they are called with
    // out.skillKey.
    out.lineClass = ResolveLineClassWith(
        scan, rankedSkill, out.skillKey,
        [&](std::string_view key) { return lookup.SkillClass(key, out.skillKeyHash); },
        [&](std::string_view key) { return lookup.DotClass(key, out.skillKeyHash); });
    out.critical = IsCriticalHit(scan) ? 1 : 0;
    // Any parse failure is kept instead of thrown, so the worker goes on and ComputedFacts::Amount
    // raises it again when booking asks for the amount.
    try {
        out.amount = ParseDamageAmount(scan);
    } catch (...) {
        out.amountFailed = true;
        out.amountError = std::current_exception();
    }
}

}  // namespace tally
