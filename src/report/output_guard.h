#pragma once
// The output files must never take the place of the input, and the two report files of a root
// must come from the same run.
#include <string>

namespace serix {

// Raises the program's check when `output` names the file `input` itself, under any name: the
// same path, another spelling of it, a hard or symbolic link (the files are compared, not the
// names). An output that does not exist yet cannot be the input.
void CheckOutputSparesInput(const std::string& output, const std::string& input);

// Removes the file at path, if there is one, so that no file of an earlier run stays beside a
// new one; a directory there is left alone. Raises the file failure when it cannot be removed.
void RemoveEarlierOutput(const std::string& path);

}  // namespace serix
