// Method 1: each DoT tick goes to the character last seen using that DoT skill; a tick with no known
// caster goes to the log owner, who from then on counts as that skill's last user.

#include "accounting/accounting_rules.h"
#include "accounting/line_facts.h"
#include "tallyscope/accounting.h"

namespace tally {

void ProcessLineDotsToLast(std::string_view line, AnalysisTables& tables, bool withStatistics) {
    KeyScratch scratch;
    LineFacts facts(line, tables, scratch);
    DotsToLast<LineFacts>(facts, tables, withStatistics).Run();
}

}  // namespace tally
