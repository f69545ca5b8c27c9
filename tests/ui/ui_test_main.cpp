// SPDX-License-Identifier: GPL-3.0-or-later
// The window's tests run in one QApplication, headless unless a platform is named.
// --print-results-placement: the geometry of a session's windows instead, for a test that runs
// this program again at another scale factor.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

namespace serix::testing {
int PrintResultsPlacement();
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--print-results-placement") == 0) return serix::testing::PrintResultsPlacement();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
