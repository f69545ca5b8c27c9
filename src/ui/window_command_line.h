// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's command line, read before Qt starts so that --help and --version answer without a
// display. Qt's own options (-platform, -style, ...) are passed on untouched; Qt takes them out of
// argv when it starts, so the FILE is read from what is left after that.
#include <string>

namespace serix {

struct WindowCommandLine {
    bool start = true;          // false: print output/error and exit with exitCode
    bool startupCheck = false;  // start, then close the first dialog as Cancel would
    std::string file;           // selected in the file dialog to begin with; empty: none
    int exitCode = 0;
    std::string output;  // help or version text (standard output)
    std::string error;   // usage error (standard error)
};

WindowCommandLine ParseWindowCommandLine(int argc, const char* const* argv);

}  // namespace serix
