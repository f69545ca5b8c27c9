// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/series_list.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "prep/record_count.h"

namespace serix {

namespace {

// Work storage of the sort, kept from one stretch to the next.
struct SortWork {
    std::vector<std::pair<std::int64_t, int>> order;  // (key, offset) of each record, ascending
    std::vector<int> group;                           // key group of the record now at each offset
    std::vector<int> heapStart, heapSize;             // each group's slice of `heap`
    std::vector<int> heap;                            // offsets holding each group's key, a min-heap
};

void SwapRecords(ObservationTable& obs, int a, int b) {
    obs.ObsName.Swap(a, b);
    std::swap(obs.ObsDate(a), obs.ObsDate(b));
    std::swap(obs.ObsValue(a), obs.ObsValue(b));
    std::swap(obs.ObsCases(a), obs.ObsCases(b));
    std::swap(obs.ObsSeries(a), obs.ObsSeries(b));
    std::swap(obs.ObsKey(a), obs.ObsKey(b));
}

// Selection sort of positions first..last: for each position, the first record holding the
// smallest key among it and the positions after it is swapped in. The smallest key left is that
// of the lowest key group not yet placed, and its first position the least of the offsets that
// group holds; a swap moves the record from the position being filled (the least offset of its
// own group) to the one just taken. So each group keeps its offsets in a small heap, and each
// step costs a heap step instead of a scan. Keys in ascending order already make no swap.
void SelectionSortRange(ObservationTable& obs, int first, int last, SortWork& w) {
    const int n = last - first + 1;
    if (n < 2) return;
    bool ordered = true;
    for (int p = first; p < last && ordered; ++p) ordered = obs.ObsKey(p) <= obs.ObsKey(p + 1);
    if (ordered) return;

    w.order.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) w.order[static_cast<std::size_t>(k)] = {obs.ObsKey(first + k), k};
    std::sort(w.order.begin(), w.order.end());
    w.group.resize(static_cast<std::size_t>(n));
    w.heap.resize(static_cast<std::size_t>(n));
    w.heapStart.clear();
    w.heapSize.clear();
    for (int k = 0; k < n; ++k) {
        const auto& [key, offset] = w.order[static_cast<std::size_t>(k)];
        if (k == 0 || key != w.order[static_cast<std::size_t>(k) - 1].first) {
            w.heapStart.push_back(k);
            w.heapSize.push_back(0);
        }
        // A group's offsets come ascending: its slice is a heap as it stands.
        w.heap[static_cast<std::size_t>(k)] = offset;
        ++w.heapSize.back();
        w.group[static_cast<std::size_t>(offset)] = static_cast<int>(w.heapSize.size()) - 1;
    }

    const auto heapOf = [&](int g) { return w.heap.begin() + w.heapStart[static_cast<std::size_t>(g)]; };
    int current = 0;
    for (int i = 0; i < n - 1; ++i) {
        while (w.heapSize[static_cast<std::size_t>(current)] == 0) ++current;
        int& size = w.heapSize[static_cast<std::size_t>(current)];
        const auto smallest = heapOf(current);
        const int m = *smallest;
        std::pop_heap(smallest, smallest + size, std::greater<>());
        --size;
        if (m == i) continue;
        // The record at i (whose group's least offset is i) moves to m.
        const int moved = w.group[static_cast<std::size_t>(i)];
        const auto its = heapOf(moved);
        const int movedSize = w.heapSize[static_cast<std::size_t>(moved)];
        std::pop_heap(its, its + movedSize, std::greater<>());
        its[movedSize - 1] = m;
        std::push_heap(its, its + movedSize, std::greater<>());
        std::swap(w.group[static_cast<std::size_t>(i)], w.group[static_cast<std::size_t>(m)]);
        SwapRecords(obs, first + i, first + m);
    }
}

}  // namespace

void SortObservations(RunState& st, std::int32_t n) {
    ObservationTable& obs = st.Obs;
    CheckRecordCount(obs, n, true);
    if (n < 2) return;

    // The order must be exactly that of a selection sort which, for each position i, swaps in the
    // first record holding the smallest key among i..n: case-weighted sums over records of one
    // series and day depend on it.
    // Where no key before a cut is larger than a key after it (records come series by series),
    // the selection sort never swaps across the cut: each stretch is sorted on its own.
    std::vector<std::int64_t> lowestAfter(static_cast<std::size_t>(n) + 2, std::numeric_limits<std::int64_t>::max());
    for (int p = n; p >= 1; --p)
        lowestAfter[static_cast<std::size_t>(p)] = std::min(lowestAfter[static_cast<std::size_t>(p) + 1], obs.ObsKey(p));
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    int first = 1;
    SortWork work;
    for (int p = 1; p <= n; ++p) {
        highest = std::max(highest, obs.ObsKey(p));
        if (p == n || highest <= lowestAfter[static_cast<std::size_t>(p) + 1]) {
            SelectionSortRange(obs, first, p, work);
            first = p + 1;
            highest = std::numeric_limits<std::int64_t>::min();
        }
    }
}

}  // namespace serix
