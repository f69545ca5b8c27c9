// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/select_records.h"

#include <vector>

namespace serix {

// Tests each record by running the postfix list on a small stack of 0/1 values, then closes the
// gaps in the observation table. The result of EvaluateSelection is the mask that CompactRecords
// takes, so both must be given the same record count.
Vec1<int> EvaluateSelection(const CaseSelection& selection, const Mat1<float>& queryValues, std::int32_t n) {
    const Vec1<std::string>& rpn = selection.RpnTokens;
    Vec1<int> selected(n);
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(rpn.Size()));
    for (std::int32_t r = 1; r <= n; ++r) {
        stack.clear();
        std::size_t next = 0;  // the next comparison, in postfix order
        for (int i = 1; i <= rpn.Size(); ++i) {
            const std::string& token = rpn(i);
            if (!IsJoiningOperator(token)) {
                // Conditions has no link to the tokens but its order: one entry is used up per
                // token that is not "&" or "|".
                const SelectionCondition& c = selection.Conditions[next++];
                const float value = c.Slot > 0 ? queryValues(r, c.Slot) : 0.0f;
                stack.push_back(ConditionHolds(c, value) ? 1 : 0);
                continue;
            }
            const int right = stack.back();
            stack.pop_back();
            int& left = stack.back();
            // The sum can reach 2, so it is brought back to 1.
            left = token == "&" ? left * right : (left + right > 0 ? 1 : 0);
        }
        selected(r) = stack.back();
    }
    return selected;
}

// k never passes r, so copying forward in place overwrites no record still to be read: with the
// mask 1, 0, 1, record 3 moves to position 2.
std::int32_t CompactRecords(ObservationTable& obs, const Vec1<int>& recordSelected, std::int32_t n) {
    std::int32_t k = 0;
    for (std::int32_t r = 1; r <= n; ++r) {
        if (!recordSelected(r)) continue;
        ++k;
        if (k == r) continue;
        obs.ObsName.Copy(k, r);
        obs.ObsDate(k) = obs.ObsDate(r);
        obs.ObsValue(k) = obs.ObsValue(r);
        obs.ObsCases(k) = obs.ObsCases(r);
    }
    obs.NumRecords = k;
    return k;
}

}  // namespace serix
