// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/echo_text.h"

namespace serix {

// Makes text readable in messages; EchoText cuts before it escapes, so its limit counts input
// bytes and the escaped result may be longer.
std::string EscapeControls(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass the < 0x20 test without
        // this cast.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string EchoText(std::string_view text, std::size_t longest) {
    if (text.size() <= longest) return EscapeControls(text);
    return EscapeControls(text.substr(0, longest)) + "... (" + std::to_string(text.size()) + " characters)";
}

}  // namespace serix
