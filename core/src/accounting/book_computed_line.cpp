// A line worked out by the per-line stage of a run, booked by the rules of either method.

#include "accounting/accounting_rules.h"
#include "run/computed_line.h"

namespace tally {

void BookComputedLine(const ComputedLine& line, AnalysisTables& tables, bool dividing, bool withStatistics,
                      DamageBreakdown* breakdown) {
    ComputedFacts facts(line);
    if (breakdown && line.damage)
        breakdown->StartLine(line.target, line.targetHash);
    if (dividing)
        DotsDividing<ComputedFacts>(facts, tables, breakdown).Run();
    else
        DotsToLast<ComputedFacts>(facts, tables, withStatistics, breakdown).Run();
}

}  // namespace tally
