// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Letter case of texts typed by the user or read from a file: the letters A..Z and a..z only, so
// that the result does not depend on the locale a front end may have set.
#include <string>

namespace serix {

inline std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

inline std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace serix
