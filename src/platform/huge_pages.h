// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Large buffers that are filled at once (an unpacked workbook part, the cells read from it) are
// offered to the system's huge pages where it grants them on request: a page fault then maps 2 MiB
// instead of 4 KiB, and the faults of filling tens of megabytes cost a good part of a read.
#include <cstddef>

namespace serix {

// Asks for huge pages over the whole 2 MiB pages within [data, data + bytes); nothing where the
// system has none to give, and nothing for smaller buffers.
void AdviseHugePages(void* data, std::size_t bytes);

}  // namespace serix
