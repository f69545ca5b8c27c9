#pragma once
// Running out of memory ends the run with a message that says what could not be given memory,
// instead of aborting the program. Big allocations (a whole input file, the series table) run
// inside WithMemory, which names them; any other allocation failure is caught by the front ends.
#include <cstdint>
#include <new>
#include <string>

namespace serix {

// "Out of memory: WHAT needs N bytes (about M MB), more than the system could give."
[[noreturn]] void RaiseOutOfMemory(const std::string& what, std::uint64_t bytes);

// Runs allocate(); an allocation failure in it raises RaiseOutOfMemory(what, bytes).
template <class Allocate>
void WithMemory(const std::string& what, std::uint64_t bytes, Allocate&& allocate) {
    try {
        allocate();
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(what, bytes);
    }
}

// What a front end says of an allocation failure that no step has named.
inline const char* const kOutOfMemoryText =
    "Out of memory: the run needed more memory than the system could give (allocation failed).";

}  // namespace serix
