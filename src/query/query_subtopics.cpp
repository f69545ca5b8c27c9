#include "query/query_subtopics.h"

#include "platform/failure.h"

namespace serix {

// Interim: replaced by the case selection.
void QuerySubtopics(RunState&, std::int32_t, int) {
    RaiseCheck(kProgramName, "Case selection is not available in this version.");
}

}  // namespace serix
