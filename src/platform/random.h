#pragma once
// The process-wide uniform generator: one Mersenne twister, default seed, never reseeded, so a
// run on the same input repeats the same draws.
#include <random>

namespace serix {

std::mt19937& ProcessGenerator();

// Next uniform number in [0, 1) as a float (24 random bits).
float NextUniform();

}  // namespace serix
