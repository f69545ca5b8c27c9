// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The failure a step raises; a test failure (and an empty Failure) when it raises none.
#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"

namespace serix::testing {

template <class Step>
Failure FailureOf(Step&& step, const std::string& what = "") {
    try {
        step();
    } catch (const Failure& f) {
        return f;
    }
    ADD_FAILURE() << "no failure: " << what;
    return Failure("", "");
}

}  // namespace serix::testing
