// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output files must never take the place of the input, and the two report files of a root
// must come from the same run.
#include <string>

namespace serix {

// Raises the program's check when `output` names the file `input` itself, under any name: the
// same path, another spelling of it, a hard or symbolic link (the files are compared, not the
// names). An output that does not exist yet cannot be the input.
void CheckOutputSparesInput(const std::string& output, const std::string& input);

// Whether two names are one file: the same file on disk, or the same absolute name (for a file
// that does not exist yet).
bool SameFile(const std::string& a, const std::string& b);

// The temporary file a further output is written to before it replaces `path`.
inline std::string TemporaryPath(const std::string& path) { return path + ".partial"; }

// Raises the file failure when `path`, a further output of the run, or its temporary file would
// replace the input file, the .log or the .Prn ("will not write PATH: it is the input file ...").
void CheckFurtherOutput(const std::string& path, const std::string& input, const std::string& log,
                        const std::string& prn);

// Removes the file at path, if there is one, so that no file of an earlier run stays beside a
// new one; a directory there is left alone. Raises the file failure when it cannot be removed.
void RemoveEarlierOutput(const std::string& path);

}  // namespace serix
