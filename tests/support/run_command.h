// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs serix-batch (or another of the programs) as a user would, capturing its exit status and
// both output streams.
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

// A program with these arguments as a shell command line; env: assignments put before the
// program, e.g. "DISPLAY= QT_QPA_PLATFORM=xcb".
inline std::string ExeCommand(const std::string& exe, const std::vector<std::string>& args, const std::string& env = "") {
    std::string cmd = (env.empty() ? "" : "env " + env + " ") + ShellQuote(exe);
    for (const std::string& a : args) cmd += " " + ShellQuote(a);
    return cmd;
}

inline std::string BatchCommand(const std::vector<std::string>& args) { return ExeCommand(SERIX_BATCH_EXE, args); }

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

inline CommandResult RunExe(const std::string& exe, const std::vector<std::string>& args,
                            const std::string& env = "") {
    return RunShell(ExeCommand(exe, args, env));
}

inline CommandResult RunBatchExe(const std::vector<std::string>& args, const std::string& stdoutTo = "") {
    return RunShell(BatchCommand(args), stdoutTo);
}

// serix-batch started in the background, so that a test can signal it while it runs.
class RunningBatch {
public:
    explicit RunningBatch(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {SERIX_BATCH_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, capture_.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&files, 2, capture_.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, SERIX_BATCH_EXE, &files, nullptr, pointers.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~RunningBatch() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningBatch(const RunningBatch&) = delete;
    RunningBatch& operator=(const RunningBatch&) = delete;

    pid_t Pid() const { return pid_; }
    // True once the program has ended (it is then waited for by Wait).
    bool Ended() {
        if (pid_ <= 0 || ended_) return true;
        ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
        return ended_;
    }
    // Waits for the end; exitCode is the exit status, or minus the signal that ended it.
    CommandResult Wait() {
        if (pid_ > 0 && !ended_) waitpid(pid_, &status_, 0);
        pid_ = -1;
        CommandResult r;
        r.exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : WIFSIGNALED(status_) ? -WTERMSIG(status_) : -1000;
        r.out = ReadFile(capture_.File("out"));
        r.err = ReadFile(capture_.File("err"));
        return r;
    }

private:
    TempDir capture_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

}  // namespace serix::testing
