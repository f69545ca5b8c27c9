// SPDX-License-Identifier: GPL-3.0-or-later
#include "prep/series_list.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "prep/record_count.h"

namespace serix {

namespace {

// A tournament tree over record positions: each node holds the position of the smallest key
// below it, the leftmost one on ties, so the root answers "first position of the smallest key".
// Positions already placed carry a key above every real one (keys fit 32 bits).
class FirstMinimumTree {
public:
    explicit FirstMinimumTree(std::vector<std::int64_t> keys) : keys_(std::move(keys)) {
        const int n = static_cast<int>(keys_.size()) - 1;
        while (leaves_ < n) leaves_ <<= 1;
        best_.assign(static_cast<std::size_t>(2 * leaves_), 0);
        for (int p = 1; p <= n; ++p) best_[static_cast<std::size_t>(leaves_ + p - 1)] = p;
        for (int node = leaves_ - 1; node >= 1; --node) Recompute(node);
    }

    int First() const { return best_[1]; }

    void SetKey(int position, std::int64_t key) {
        keys_[static_cast<std::size_t>(position)] = key;
        for (int node = (leaves_ + position - 1) / 2; node >= 1; node /= 2) Recompute(node);
    }

    std::int64_t Key(int position) const { return keys_[static_cast<std::size_t>(position)]; }

private:
    void Recompute(int node) {
        const int left = best_[static_cast<std::size_t>(2 * node)];
        const int right = best_[static_cast<std::size_t>(2 * node + 1)];
        // Every position under the left child comes before those under the right one.
        if (left == 0 || (right != 0 && Key(right) < Key(left)))
            best_[static_cast<std::size_t>(node)] = right;
        else
            best_[static_cast<std::size_t>(node)] = left;
    }

    std::vector<std::int64_t> keys_;  // slot 0 unused
    std::vector<int> best_;           // 0: no position below the node
    int leaves_ = 1;
};

// Selection sort of positions first..last: for each position, the first record holding the
// smallest key among it and the positions after it is swapped in.
void SelectionSortRange(ObservationTable& obs, int first, int last) {
    if (last - first < 1) return;
    std::vector<std::int64_t> keys(static_cast<std::size_t>(last - first) + 2, 0);
    for (int p = first; p <= last; ++p) keys[static_cast<std::size_t>(p - first + 1)] = obs.ObsKey(p);
    FirstMinimumTree tree(std::move(keys));
    constexpr std::int64_t kPlaced = std::numeric_limits<std::int64_t>::max();

    for (int i = 1; i <= last - first; ++i) {
        const int smallest = tree.First();
        const std::int64_t displacedKey = tree.Key(i);
        const int a = first + i - 1, b = first + smallest - 1;
        obs.ObsName.Swap(a, b);
        std::swap(obs.ObsDate(a), obs.ObsDate(b));
        std::swap(obs.ObsValue(a), obs.ObsValue(b));
        std::swap(obs.ObsCases(a), obs.ObsCases(b));
        std::swap(obs.ObsSeries(a), obs.ObsSeries(b));
        std::swap(obs.ObsKey(a), obs.ObsKey(b));
        tree.SetKey(i, kPlaced);
        if (smallest != i) tree.SetKey(smallest, displacedKey);
    }
}

}  // namespace

void SortObservations(RunState& st, std::int32_t n) {
    ObservationTable& obs = st.Obs;
    CheckRecordCount(obs, n, true);
    if (n < 2) return;

    // The order must be exactly that of a selection sort which, for each position i, swaps in the
    // first record holding the smallest key among i..n: case-weighted sums over records of one
    // series and day depend on it. The tree finds that record in O(log n) instead of a scan.
    // Where no key before a cut is larger than a key after it (records come series by series),
    // the selection sort never swaps across the cut: each stretch is sorted on its own.
    std::vector<std::int64_t> lowestAfter(static_cast<std::size_t>(n) + 2, std::numeric_limits<std::int64_t>::max());
    for (int p = n; p >= 1; --p)
        lowestAfter[static_cast<std::size_t>(p)] = std::min(lowestAfter[static_cast<std::size_t>(p) + 1], obs.ObsKey(p));
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    int first = 1;
    for (int p = 1; p <= n; ++p) {
        highest = std::max(highest, obs.ObsKey(p));
        if (p == n || highest <= lowestAfter[static_cast<std::size_t>(p) + 1]) {
            SelectionSortRange(obs, first, p);
            first = p + 1;
            highest = std::numeric_limits<std::int64_t>::min();
        }
    }
}

}  // namespace serix
