#include "prep/record_count.h"

#include <algorithm>
#include <string>

#include "platform/failure.h"

namespace serix {

void CheckRecordCount(const ObservationTable& obs, std::int32_t n, bool withSeriesColumns) {
    if (n > 32767)
        RaiseOverflow("the record count " + std::to_string(n) + " does not fit 16 bits (at most 32767 records)");
    int held = std::min({obs.ObsName.Size(), obs.ObsDate.Size(), obs.ObsValue.Size(), obs.ObsCases.Size()});
    if (withSeriesColumns) held = std::min({held, obs.ObsSeries.Size(), obs.ObsKey.Size()});
    if (n < 0 || n > held)
        throw Failure(kProgramName, "Subscript out of range: the record count " + std::to_string(n) +
                                        " does not match the " + std::to_string(held) +
                                        " records of the observation table");
}

}  // namespace serix
