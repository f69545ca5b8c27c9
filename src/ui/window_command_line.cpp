// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_command_line.h"

#include "platform/command_line_exit.h"

#ifndef SERIX_VERSION
// Used when the build defines no SERIX_VERSION, so that --version still answers, with "serix
// unknown".
#define SERIX_VERSION "unknown"
#endif

namespace serix {

// Binds FILE and --startup-check straight to the fields of the result, then lets ParseOrExit do
// the parsing. Nothing is printed and the process is not ended here: the caller looks at start
// and, when it is false, finds the exit code and both texts in the result. Without arguments the
// defaults stand, with an empty file name.
WindowCommandLine ParseWindowCommandLine(int argc, const char* const* argv) {
    WindowCommandLine result;
    CLI::App app{"Estimates the latent series shared by survey items, in a window: it asks for the input file "
                 "and the output file name root, then shows the options and the progress of the run. "
                 "serix-batch makes the same run from the command line.",
                 "serix"};
    app.set_version_flag("--version", std::string("serix ") + SERIX_VERSION);
    app.add_option("FILE", result.file,
                   "input file to select in the file dialog, with the file type of its name (as the desktop "
                   "entry passes it)");
    app.add_flag("--startup-check", result.startupCheck,
                 "start as usual, then close the file dialog as Cancel would and exit; checks an installation "
                 "(headless with QT_QPA_PLATFORM=offscreen)");
    app.footer("Qt's own options, such as -platform NAME or -style NAME, are passed on to Qt.");
    // Qt's options and their values are not ours to judge.
    app.allow_extras();
    // A value here means the run ends before any window; an empty optional leaves start true and
    // the exit code 0.
    if (const std::optional<CommandLineExit> exit = ParseOrExit(app, argc, argv)) {
        result.start = false;
        result.exitCode = exit->exitCode;
        result.output = exit->output;
        result.error = exit->error;
    }
    return result;
}

}  // namespace serix
