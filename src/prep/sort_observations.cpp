#include "prep/series_list.h"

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

}  // namespace

void SortObservations(RunState& st, std::int32_t n) {
    ObservationTable& obs = st.Obs;
    CheckRecordCount(obs, n, true);
    if (n < 2) return;

    // The order must be exactly that of a selection sort which, for each position i, swaps in the
    // first record holding the smallest key among i..n: case-weighted sums over records of one
    // series and day depend on it. The tree finds that record in O(log n) instead of a scan.
    std::vector<std::int64_t> keys(static_cast<std::size_t>(n) + 1, 0);
    for (int p = 1; p <= n; ++p) keys[static_cast<std::size_t>(p)] = obs.ObsKey(p);
    FirstMinimumTree tree(std::move(keys));
    constexpr std::int64_t kPlaced = std::numeric_limits<std::int64_t>::max();

    for (int i = 1; i <= n - 1; ++i) {
        const int smallest = tree.First();
        const std::int64_t displacedKey = tree.Key(i);
        std::swap(obs.ObsName(i), obs.ObsName(smallest));
        std::swap(obs.ObsDate(i), obs.ObsDate(smallest));
        std::swap(obs.ObsValue(i), obs.ObsValue(smallest));
        std::swap(obs.ObsCases(i), obs.ObsCases(smallest));
        std::swap(obs.ObsSeries(i), obs.ObsSeries(smallest));
        std::swap(obs.ObsKey(i), obs.ObsKey(smallest));
        tree.SetKey(i, kPlaced);
        if (smallest != i) tree.SetKey(smallest, displacedKey);
    }
}

}  // namespace serix
