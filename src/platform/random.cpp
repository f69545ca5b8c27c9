#include "platform/random.h"

namespace serix {

std::mt19937& ProcessGenerator() {
    static std::mt19937 gen;  // default seed 5489
    return gen;
}

float NextUniform() { return static_cast<float>((ProcessGenerator()() >> 8) * 0x1p-24); }

}  // namespace serix
