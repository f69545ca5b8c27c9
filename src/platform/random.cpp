// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/random.h"

namespace serix {

namespace {
// A per-thread pointer, null until a ScopedGenerator sets it, overrides the shared generator.
thread_local std::mt19937* threadGenerator = nullptr;
}  // namespace

std::mt19937& ProcessGenerator() {
    static std::mt19937 gen;  // default seed 5489
    return threadGenerator != nullptr ? *threadGenerator : gen;
}

// Dropping 8 of 32 bits leaves 24, which a float holds exactly, so the largest result, 1 - 2^-24,
// never rounds to 1.
float NextUniform() { return static_cast<float>((ProcessGenerator()() >> 8) * 0x1p-24); }

ScopedGenerator::ScopedGenerator(std::mt19937& gen) : previous_(threadGenerator) { threadGenerator = &gen; }

ScopedGenerator::~ScopedGenerator() { threadGenerator = previous_; }

}  // namespace serix
