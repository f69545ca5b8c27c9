#pragma once
// Runs serix-batch as a user would, capturing its exit status and both output streams.
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/temp_dir.h"

namespace serix::testing {

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// serix-batch with these arguments, as a shell command line.
inline std::string BatchCommand(const std::vector<std::string>& args) {
    std::string cmd = ShellQuote(SERIX_BATCH_EXE);
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    return cmd;
}

// A shell command line (sh -c) with its standard output going to `stdoutTo` when one is given
// (/dev/full for a failing one; `out` is then empty).
inline CommandResult RunShell(const std::string& command, const std::string& stdoutTo = "") {
    TempDir capture;
    const std::string cmd = "{ " + command + "; } >" + ShellQuote(stdoutTo.empty() ? capture.File("out") : stdoutTo) +
                            " 2>" + ShellQuote(capture.File("err")) + " </dev/null";
    const int status = std::system(cmd.c_str());
    CommandResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(capture.File("out"));
    r.err = ReadFile(capture.File("err"));
    return r;
}

inline CommandResult RunBatchExe(const std::vector<std::string>& args, const std::string& stdoutTo = "") {
    return RunShell(BatchCommand(args), stdoutTo);
}

}  // namespace serix::testing
