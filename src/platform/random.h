// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide uniform generator: one Mersenne twister, default seed, never reseeded, so a
// run on the same input repeats the same draws. A replicate analysis on another thread draws from
// a generator of its own instead (ScopedGenerator), so its draws never depend on other threads.
#include <random>

namespace serix {

// The generator of the calling thread: the one a ScopedGenerator installed, else the process's.
std::mt19937& ProcessGenerator();

// Next uniform number in [0, 1) as a float (24 random bits).
float NextUniform();

// While alive, ProcessGenerator() on this thread is `gen`.
class ScopedGenerator {
public:
    explicit ScopedGenerator(std::mt19937& gen);
    ~ScopedGenerator();
    ScopedGenerator(const ScopedGenerator&) = delete;
    ScopedGenerator& operator=(const ScopedGenerator&) = delete;

private:
    std::mt19937* previous_;
};

}  // namespace serix
