// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A CLI11 parse that ends the program before any work: --help or --version (exit 0, text for
// standard output) or a usage error (exit 2, text for standard error). Shared by serix-batch
// and the window's command line, so both answer alike.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace serix {

struct CommandLineExit {
    int exitCode = 0;
    std::string output;
    std::string error;
};

// std::nullopt when the arguments were read and the program goes on.
inline std::optional<CommandLineExit> ParseOrExit(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        CommandLineExit result;
        result.exitCode = app.exit(e, out, err) == 0 ? 0 : 2;
        result.output = out.str();
        result.error = err.str();
        return result;
    }
    return std::nullopt;
}

// Flushes standard output; when it cannot be written, says so on `err` with the system's reason
// and turns a status of 0 into 1.
inline int FlushStandardOutput(std::ostream& out, std::ostream& err, const char* program, int status) {
    errno = 0;
    out.flush();
    if (out) return status;
    const int reason = errno;
    err << program << ": cannot write to standard output"
        << (reason != 0 ? std::string(" (") + std::strerror(reason) + ")" : "") << '\n';
    return status == 0 ? 1 : status;
}

// Writes what the parse answered and returns the exit status. The output is flushed before
// anything goes to standard error: a write there flushes standard output first, and a failure
// found that way would lose its reason.
inline int WriteCommandLineExit(const CommandLineExit& exit, std::ostream& out, std::ostream& err, const char* program) {
    out << exit.output;
    const int status = FlushStandardOutput(out, err, program, exit.exitCode);
    err << exit.error;
    return status;
}

}  // namespace serix
