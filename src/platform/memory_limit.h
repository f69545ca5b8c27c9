#pragma once
// Tables that grow with the input are checked against the machine before they are made, so that
// an input too large for it ends with a message instead of an abort or the system's out-of-memory
// killer.
#include <cstdint>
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

}  // namespace serix
