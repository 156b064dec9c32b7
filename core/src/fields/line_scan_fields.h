#pragma once
// The line fields worked out from a line already scanned for its phrases; the public functions of the
// same names scan the line first and give the same answers.

#include <cstdint>
#include <string_view>

#include "phrases/line_scan.h"

namespace tally {

std::string_view ExtractActorName(const LineScan& scan);
std::string_view ExtractSkillName(const LineScan& scan);
bool IsCriticalHit(const LineScan& scan);
std::int32_t ParseDamageAmount(const LineScan& scan);
// The name before the first " получает", after the nearest ": " or ". " before it.
std::string_view ReceiverName(const LineScan& scan);
// Whom the line hits, as LineTarget (damage_breakdown.h) tells it.
std::string_view LineTarget(const LineScan& scan);

// The character an elemental's decomposition command is booked under, by the element in parentheses.
std::string_view ElementalName(std::string_view line);

}  // namespace tally
