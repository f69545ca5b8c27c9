// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/item_notes.h"

#include <algorithm>

namespace serix {

// The pointers lead into r.Notes, so they hold only while r lives and its notes are not changed.
// Notes keep their order.
std::vector<const Note*> NotesNaming(const AnalysisResult& r, const std::string& item) {
    std::vector<const Note*> found;
    for (const Note& n : r.Notes)
        if (std::find(n.Items.begin(), n.Items.end(), item) != n.Items.end()) found.push_back(&n);
    return found;
}

}  // namespace serix
