// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The item names of the observation table, 1-based like Vec1: each distinct name is held once
// and each record holds the number of its name, 4 bytes a record where a string takes 32.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "state/table.h"

namespace serix {

class RecordNames {
public:
    RecordNames() = default;
    RecordNames(const RecordNames& other);
    RecordNames& operator=(const RecordNames& other);
    RecordNames(RecordNames&&) = default;
    RecordNames& operator=(RecordNames&&) = default;

    // Re-dimensioning empties the table: n records, each named "".
    void Redim(int n);
    int Size() const { return numbers_.Size(); }
    // Keeps records 1..n.
    void Resize(int n) { numbers_.Resize(n); }
    // Frees spare room and the name lookup (rebuilt when a name is next set).
    void ShrinkToFit();

    const std::string& operator()(int i) const { return names_[static_cast<std::size_t>(numbers_(i))]; }
    void Set(int i, std::string_view name) { numbers_(i) = NumberOf(name); }
    // Record `to` takes the name of record `from`.
    void Copy(int to, int from) { numbers_(to) = numbers_(from); }
    void Swap(int a, int b) { std::swap(numbers_(a), numbers_(b)); }

    // The distinct names, 0..NameCount()-1 (0 is ""); a name no record holds any longer may stay.
    int NameCount() const { return static_cast<int>(names_.size()); }
    const std::string& Name(int k) const { return names_[static_cast<std::size_t>(k)]; }
    std::int32_t NumberAt(int i) const { return numbers_(i); }

    // Cuts every name at its first character `cut`; names made equal by it become one.
    void CutAt(char cut);

private:
    std::int32_t NumberOf(std::string_view name);
    void RebuildLookup();

    // A deque keeps each name where it is as names are added: the lookup views them.
    std::deque<std::string> names_{std::string()};
    Vec1<std::int32_t> numbers_;
    std::unordered_map<std::string_view, std::int32_t> lookup_;
};

}  // namespace serix
