// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory_limit.h"

#include <unistd.h>

#include <cstdio>
#include <limits>

#include "platform/failure.h"
#include "platform/number_text.h"

namespace serix {

// Measures planned tables against the machine's memory before they are allocated. The shorter
// CheckTableSize asks the system for the size on each call and passes it to the longer one, which
// does the arithmetic and raises. An unknown size comes back as 0, which switches off the memory
// test there and leaves only the 64-bit one.
std::uint64_t PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    const auto p = static_cast<std::uint64_t>(pages);
    const auto s = static_cast<std::uint64_t>(pageSize);
    // Dividing first detects an overflow before it happens; the product then saturates instead of
    // wrapping to a small limit.
    return p > std::numeric_limits<std::uint64_t>::max() / s ? std::numeric_limits<std::uint64_t>::max() : p * s;
}

std::string ByteCountText(std::uint64_t bytes) {
    char gib[32];
    std::snprintf(gib, sizeof gib, "%.2f", static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0));
    return IntText(static_cast<long long>(bytes)) + " bytes (" + gib + " GiB)";
}

void CheckTableSize(const std::string& what, std::uint64_t count, std::uint64_t itemBytes, std::uint64_t limitBytes) {
    const std::uint64_t most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The bound is divided, not the count multiplied, so the test itself cannot wrap: with 8-byte
    // items the largest count let through is 1152921504606846975. Items of 0 bytes skip the
    // division.
    if (itemBytes != 0 && count > most / itemBytes)
        RaiseOutOfMemory(what + ": " + std::to_string(count) + " entries of " + std::to_string(itemBytes) +
                         " bytes do not fit 64 bits");
    const std::uint64_t bytes = count * itemBytes;
    if (limitBytes != 0 && bytes > limitBytes)
        RaiseOutOfMemory(what + " needs " + ByteCountText(bytes) + ", more than the " + ByteCountText(limitBytes) +
                         " of memory of this machine");
}

void RaiseAllocationFailed(const std::string& what, std::uint64_t bytes) {
    RaiseOutOfMemory(what + " needs " + ByteCountText(bytes) + ", more than the system could give");
}

void CheckTableSize(const std::string& what, std::uint64_t count, std::uint64_t itemBytes) {
    CheckTableSize(what, count, itemBytes, PhysicalMemoryBytes());
}

}  // namespace serix
