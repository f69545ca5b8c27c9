// SPDX-License-Identifier: GPL-3.0-or-later
// The ASCII reader's two passes over arbitrary text: the first pass either counts the data lines
// or ends with the program's own failure; once it has counted them, the second pass must read the
// same file without a failure, as many records as were counted, every date inside the range the
// first pass found and both ends of that range among them.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "input/ascii_reader.h"
#include "platform/failure.h"

namespace {

// The reader opens a path: the input goes to a file in memory, reached through /proc.
const std::string& InputPath(int& fd) {
    static int memory = memfd_create("serix-ascii-fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(memory);
    fd = memory;
    return path;
}

[[noreturn]] void Disagree(const std::string& what) {
    std::fprintf(stderr, "the two passes disagree: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int fd = -1;
    const std::string& path = InputPath(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

    serix::RunState st;
    st.Settings.InputPath = path;
    try {
        serix::PreRead(st);
    } catch (const serix::Failure&) {
        return 0;  // the file is not one the reader takes, and it said so
    }
    const std::int32_t n = st.Ascii.DataLineCount;
    st.Ascii.AsciiRecordCount = n;
    try {
        serix::LoadAsciiRecords(st);
    } catch (const serix::Failure& f) {
        Disagree("the first pass counted " + std::to_string(n) + " data lines, the second failed: " + f.Text());
    }
    if (st.Obs.ObsName.Size() != n) Disagree("the second pass made room for " + std::to_string(st.Obs.ObsName.Size()));
    bool begin = false, end = false;
    for (int i = 1; i <= n; ++i) {
        const double day = st.Obs.ObsDate(i);
        if (day != std::floor(day) || day < st.Settings.BeginDate || day > st.Settings.EndDate)
            Disagree("record " + std::to_string(i) + " has the date " + std::to_string(day) + " outside " +
                     std::to_string(st.Settings.BeginDate) + ".." + std::to_string(st.Settings.EndDate));
        begin = begin || day == st.Settings.BeginDate;
        end = end || day == st.Settings.EndDate;
        if (st.Obs.ObsCases(i) == 0)  // a count that rounds to 0 stands for 1000 cases
            Disagree("record " + std::to_string(i) + " has 0 cases");
    }
    if (!begin || !end) Disagree("the date range's ends are not among the records' dates");
    return 0;
}
