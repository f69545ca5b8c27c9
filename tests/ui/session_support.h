// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole session of the window under test: the poll file chosen in the scripted file dialog,
// the root answered, the program's end recorded.
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui/session.h"
#include "ui/window_support.h"

namespace serix::testing {

// The session with the poll file loaded (nullptr, with a test failure, when it did not load).
inline std::unique_ptr<Session> StartPollSession(ScriptedModals& modals, const TempDir& dir, std::vector<int>& quits) {
    modals.file = FileChoice{dir.Write("poll.txt", PollFile()), 3};
    modals.answers.push_back("poll");
    auto session = std::make_unique<Session>(modals, [&quits](int code) { quits.push_back(code); });
    EXPECT_TRUE(session->Start());
    return session;
}

// Clicks the main window's buttons in order (an aggregation, "cmdAggOK", "cmdOptionsOK", ...).
inline void ClickThrough(Session& session, const std::vector<const char*>& buttons) {
    for (const char* name : buttons) FindIn<QAbstractButton>(session.Form(), name)->click();
}

}  // namespace serix::testing
