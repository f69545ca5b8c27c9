// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/record_names.h"

#include <vector>

namespace serix {

// The lookup is not copied, since its views would point into the other table's names; NumberOf
// rebuilds it from this table's own names when one is next set.
RecordNames::RecordNames(const RecordNames& other) : names_(other.names_), numbers_(other.numbers_) {}

RecordNames& RecordNames::operator=(const RecordNames& other) {
    if (this != &other) {
        names_ = other.names_;
        numbers_ = other.numbers_;
        lookup_.clear();  // its views point into the other table
    }
    return *this;
}

void RecordNames::Redim(int n) {
    numbers_.Redim(n);
    // Redim has set each record's number to 0, so entry 0 must exist and be the empty name.
    names_.assign(1, std::string());
    lookup_.clear();
}

void RecordNames::ShrinkToFit() {
    numbers_.ShrinkToFit();
    lookup_ = {};
}

void RecordNames::RebuildLookup() {
    lookup_.clear();
    lookup_.reserve(names_.size());
    for (std::size_t k = 0; k < names_.size(); ++k) lookup_.emplace(names_[k], static_cast<std::int32_t>(k));
}

std::int32_t RecordNames::NumberOf(std::string_view name) {
    if (lookup_.empty()) RebuildLookup();
    const auto found = lookup_.find(name);
    if (found != lookup_.end()) return found->second;
    const auto k = static_cast<std::int32_t>(names_.size());
    names_.emplace_back(name);
    // The key views the stored copy, not the argument, whose characters may be gone after the
    // call.
    lookup_.emplace(names_.back(), k);
    return k;
}

void RecordNames::CutAt(char cut) {
    bool any = false;
    for (std::string& name : names_) {
        const std::size_t at = name.find(cut);
        if (at == std::string::npos) continue;
        name.erase(at);
        any = true;
    }
    if (!any) return;
    // Names that are now equal take the number of the first of them.
    std::vector<std::int32_t> same(names_.size());
    lookup_.clear();
    // With cut '.', the names "", "A.1", "A.2" become "", "A", "A", so same is 0, 1, 1 and a
    // record numbered 2 now holds 1. Entry 2 stays in names_ unused, which keeps the other numbers
    // valid.
    for (std::size_t k = 0; k < names_.size(); ++k)
        same[k] = lookup_.emplace(names_[k], static_cast<std::int32_t>(k)).first->second;
    for (int i = 1; i <= numbers_.Size(); ++i) numbers_(i) = same[static_cast<std::size_t>(numbers_(i))];
}

}  // namespace serix
