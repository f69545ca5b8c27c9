// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet reader over arbitrary bytes: every input either reads or ends with a message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/worksheet_reader.h"
#include "platform/failure.h"

namespace {

// Answers no prompt, as a user pressing Cancel would.
class NoAnswers : public serix::SilentDialogs {
public:
    std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NoAnswers ui;
    serix::RunState st;
    st.UI = &ui;
    try {
        serix::ReadWorksheetData(st, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.wk1");
    } catch (const serix::Failure&) {
    } catch (const serix::Cancelled&) {
    }
    return 0;
}
