// SPDX-License-Identifier: GPL-3.0-or-later
// serix-option-docs R_PACKAGE_DIR: writes the R package's analyze() arguments (R/arguments.R)
// and its help (man/analyze.Rd, from tools/analyze.Rd.in) from the option table.
#include <fstream>
#include <iostream>
#include <sstream>

#include "api/option_docs.h"

namespace {

// A failed open, for instance when the directory doesn't exist, needs no check of its own: the
// stream stays failed through the later steps and the result is false.
bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the buffered text, so a full disk may only show up here; the test has to
    // come after it.
    out.close();
    if (!out) std::cerr << "serix-option-docs: cannot write " << path << '\n';
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: serix-option-docs R_PACKAGE_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    std::ifstream in(dir + "/tools/analyze.Rd.in", std::ios::binary);
    if (!in) {
        std::cerr << "serix-option-docs: cannot read " << dir << "/tools/analyze.Rd.in\n";
        return 1;
    }
    std::ostringstream rdTemplate;
    rdTemplate << in.rdbuf();
    // && stops at the first failure: if R/arguments.R can't be written, man/analyze.Rd is left
    // untouched.
    const bool written = Write(dir + "/R/arguments.R", serix::RArgumentsSource()) &&
                         Write(dir + "/man/analyze.Rd", serix::FillRdTemplate(rdTemplate.str()));
    return written ? 0 : 1;
}
