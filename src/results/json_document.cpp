// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/json_document.h"

#include <cmath>

#include "platform/number_text.h"

namespace serix {

namespace {

// The caller has already placed the cursor: a value writes neither its own leading indent nor a
// line end after itself. At depth 0 members are indented by 2 and the closing bracket by 0; each
// nested value is written one depth further in.
void Write(const JsonDocument& v, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(2 * (depth + 1)), ' ');
    const std::string closing(static_cast<std::size_t>(2 * depth), ' ');
    switch (v.type()) {
        case JsonDocument::value_t::number_float: {
            const float f = v.get<float>();
            // JSON has no form for infinities or not-a-number, so they become null.
            out += std::isfinite(f) ? ShortestFloatText(f) : "null";
            return;
        }
        case JsonDocument::value_t::object: {
            // Without this case an empty object would be spread over several lines with a blank
            // one inside.
            if (v.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            bool first = true;
            for (const auto& [key, item] : v.items()) {
                if (!first) out += ",\n";
                first = false;
                // The key is wrapped as a JSON text so that the library quotes and escapes it. The
                // replace handler matters: by default dump throws on bytes that are not UTF-8.
                out += indent + JsonDocument(key).dump(-1, ' ', false, JsonDocument::error_handler_t::replace) + ": ";
                Write(item, depth + 1, out);
            }
            out += "\n" + closing + "}";
            return;
        }
        case JsonDocument::value_t::array: {
            if (v.empty()) {
                out += "[]";
                return;
            }
            out += "[\n";
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i > 0) out += ",\n";
                out += indent;
                Write(v[i], depth + 1, out);
            }
            out += "\n" + closing + "]";
            return;
        }
        default:  // null, booleans, whole numbers and texts as the library writes them
            out += v.dump(-1, ' ', false, JsonDocument::error_handler_t::replace);
    }
}

}  // namespace

// The last line feed is added here because Write, being recursive, leaves line ends to its caller.
std::string JsonText(const JsonDocument& doc) {
    std::string out;
    Write(doc, 0, out);
    return out + "\n";
}

}  // namespace serix
