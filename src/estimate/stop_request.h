// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The estimation's answer to a stop asked for from another thread: it ends with Cancelled, as a
// Cancel pressed in the window does, so that nothing runs on after the caller has asked.
#include "platform/failure.h"
#include "state/run_state.h"

namespace serix {

inline void StopIfAsked(const RunState& st) {
    if (st.Stop != nullptr && st.Stop->load(std::memory_order_relaxed)) throw Cancelled{};
}

}  // namespace serix
