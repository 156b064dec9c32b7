#include "accounting/line_facts.h"

namespace tally {

// The scratch strings a line's keys are cut into on the booking thread, reused from line to line.
thread_local std::string LineFacts::skillKey_;
thread_local std::string LineFacts::actorKey_;

}  // namespace tally
