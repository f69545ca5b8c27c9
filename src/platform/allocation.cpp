/*
 * Words the out-of-memory message and raises it through RaiseCheck.
 */
#include "platform/allocation.h"

#include "platform/failure.h"

namespace serix {

void RaiseOutOfMemory(const std::string& what, std::uint64_t bytes) {
    // Rounded up, so 1 byte reads as 1 MB and 1048577 bytes as 2 MB.
    const std::uint64_t megabytes = (bytes + (1u << 20) - 1) >> 20;
    RaiseCheck(kProgramName, "Out of memory: " + what + " needs " + std::to_string(bytes) + " bytes (about " +
                                 std::to_string(megabytes) + " MB), more than the system could give.");
}

}  // namespace serix
