// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tables that grow with the input are checked against the machine before they are made, so that
// an input too large for it ends with a message instead of an abort or the system's out-of-memory
// killer.
#include <cstdint>
#include <new>
#include <string>

namespace serix {

// Bytes of physical memory of this machine; 0 when the system does not say.
std::uint64_t PhysicalMemoryBytes();

// "1300320000 bytes (1.21 GiB)".
std::string ByteCountText(std::uint64_t bytes);

// Raises the out-of-memory failure, naming `what` and the figures, when `count` items of
// `itemBytes` each do not fit 64 bits or need more than the machine's memory.
void CheckTableSize(const std::string& what, std::uint64_t count, std::uint64_t itemBytes);
// The same with the memory taken as `limitBytes` (0: no limit but 64 bits).
void CheckTableSize(const std::string& what, std::uint64_t count, std::uint64_t itemBytes, std::uint64_t limitBytes);

// What the machine's memory admits can still be refused (a limit on the process, other programs):
// big allocations run inside WithMemory, which turns an allocation failure into the out-of-memory
// failure "WHAT needs BYTES, more than the system could give".
[[noreturn]] void RaiseAllocationFailed(const std::string& what, std::uint64_t bytes);

template <class Allocate>
void WithMemory(const std::string& what, std::uint64_t bytes, Allocate&& allocate) {
    try {
        allocate();
    } catch (const std::bad_alloc&) {
        RaiseAllocationFailed(what, bytes);
    }
}

// What a front end says of an allocation failure that no step has named.
inline const char* const kOutOfMemoryText =
    "Out of memory: the run needed more memory than the system could give (allocation failed).";

}  // namespace serix
