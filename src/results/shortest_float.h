#pragma once
// Floats as the shortest decimal text that reads back to the same float, whatever the locale.
#include <string>

namespace serix {

// "54.321", "0.001", "1e-07"; "nan", "inf" or "-inf" for a value that is not a finite number.
std::string ShortestFloatText(float value);

}  // namespace serix
