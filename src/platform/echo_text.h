// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from an input file (or typed by the user) quoted in a message. A message goes to a
// terminal or a message box, where a raw ESC, BEL or NUL would act instead of being read, and a
// line of 32,767 characters would bury the message.
#include <cstddef>
#include <string>
#include <string_view>

namespace serix {

// The longest echoed text shown whole.
inline constexpr std::size_t kLongestEcho = 200;

// Control bytes (0x00..0x1F but TAB, and 0x7F) as \xHH, lower-case hex; every other byte as it
// is, so printable text, tabs and UTF-8 stay unchanged.
std::string EscapeControls(std::string_view text);

// EscapeControls(text) when text has at most `longest` characters; otherwise its first `longest`
// characters escaped, followed by "... (N characters)" with N the whole text's length.
std::string EchoText(std::string_view text, std::size_t longest = kLongestEcho);

}  // namespace serix
