/*
 * Checks how an input path is split into directory and file name, and how a default output root is
 * made from that name. One table drives both steps: the OutputRoot that SplitInputPath returns
 * must be the whole file name, and it is then handed to DefaultOutputRoot, which must keep what
 * stands before the first dot.
 */
#include <gtest/gtest.h>

#include <string>

#include "input/input_path.h"

namespace serix {
namespace {

TEST(InputPath, SplitsDirectoryAndDefaultRoot) {
    struct Case {
        const char* path;
        const char* dir;
        const char* file;
        const char* root;
    };
    // The directory keeps its closing separator, so dir followed by file gives the path back in
    // each row.
    const Case cases[] = {
        {R"(C:\surveys\poll.final.txt)", R"(C:\surveys\)", "poll.final.txt", "poll"},
        {R"(\\server\share\data.dta)", R"(\\server\share\)", "data.dta", "data"},
        {R"(C:poll.txt)", "C:", "poll.txt", "poll"},
        {"/home/ana/surveys/poll.final.txt", "/home/ana/surveys/", "poll.final.txt", "poll"},
        {"surveys/poll.txt", "surveys/", "poll.txt", "poll"},
        {"/data/2020:wave/poll.txt", "/data/2020:wave/", "poll.txt", "poll"},  // ":" inside a name
        {"/data/a\\b/poll.txt", "/data/a\\b/", "poll.txt", "poll"},          // "\" inside a name
        {"/poll", "/", "poll", "poll"},                                       // no "." keeps the name
        {"poll.txt", "", "poll.txt", "poll"},                                 // no separator at all
        {"/data/.hidden", "/data/", ".hidden", ""},                           // empty root
        {"/data/", "/data/", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const InputPathParts parts = SplitInputPath(c.path);
        EXPECT_EQ(parts.InputDir, c.dir) << c.path;
        EXPECT_EQ(parts.OutputRoot, c.file) << c.path;
        EXPECT_EQ(DefaultOutputRoot(parts.OutputRoot), c.root) << c.path;
    }
}

}  // namespace
}  // namespace serix
