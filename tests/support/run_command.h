#pragma once
// Runs serix-batch (or another of the programs) as a user would, capturing its exit status and
// both output streams.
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

// env: assignments put before the program, e.g. "DISPLAY= QT_QPA_PLATFORM=xcb".
inline CommandResult RunExe(const std::string& exe, const std::vector<std::string>& args,
                            const std::string& env = "") {
    TempDir capture;
    std::string cmd = (env.empty() ? "" : "env " + env + " ") + ShellQuote(exe);
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    cmd += " >" + ShellQuote(capture.File("out")) + " 2>" + ShellQuote(capture.File("err")) + " </dev/null";
    const int status = std::system(cmd.c_str());
    CommandResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(capture.File("out"));
    r.err = ReadFile(capture.File("err"));
    return r;
}

inline CommandResult RunBatchExe(const std::vector<std::string>& args) { return RunExe(SERIX_BATCH_EXE, args); }

}  // namespace serix::testing
