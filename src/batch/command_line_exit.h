#pragma once
// A CLI11 parse that ends the program before any work: --help or --version (exit 0, text for
// standard output) or a usage error (exit 2, text for standard error). Shared by serix-batch
// and the window's command line, so both answer alike.
#include <CLI/CLI.hpp>
#include <optional>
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

}  // namespace serix
