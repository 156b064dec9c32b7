/*
 * Resolves a line's class from the skill and DoT tables themselves, telling ResolveLineClassWith
 * whether the raw skill name carries a rank numeral and giving it each table's last-row lookup.
 */
#include "fields/line_class.h"

#include "fields/line_scan_fields.h"

namespace tally {

std::int32_t ResolveLineClass(const LineScan& scan, std::string_view rawSkill, std::string_view skillKey,
                              SkillTable& mtSkills, DotTable& mtDots) {
    return ResolveLineClassWith(
        scan, HasRankNumeral(rawSkill), skillKey,
        [&mtSkills](std::string_view key) { return mtSkills.LastClassOf(key); },
        [&mtDots](std::string_view key) { return mtDots.LastClassOf(key); });
}

// Scans the raw line and strips the skill key itself, then resolves as for a line scanned already.
std::int32_t ResolveLineClass(std::string_view line, SkillTable& mtSkills, DotTable& mtDots) {
    const LineScan scan(line);
    const std::string_view rawSkill = ExtractSkillName(scan);
    return ResolveLineClass(scan, rawSkill, StripRankNumerals(rawSkill), mtSkills, mtDots);
}

}  // namespace tally
