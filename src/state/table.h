// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One-based tables: slot 0 exists and is never used, so indices read as in the
// procedure descriptions (series 1..NumSeries, period 1..NumPeriods).
#include <cassert>
#include <cstddef>
#include <vector>

namespace serix {

template <class T>
class Vec1 {
public:
    Vec1() = default;
    explicit Vec1(int n) { Redim(n); }
    // Re-dimensioning empties the table, as a fresh allocation would.
    void Redim(int n) { data_.assign(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, T{}); }
    int Size() const { return data_.empty() ? 0 : static_cast<int>(data_.size() - 1); }
    // Keeps entries 1..n (a table that shrinks keeps its first entries).
    void Resize(int n) { data_.resize(static_cast<std::size_t>(n < 0 ? 0 : n) + 1); }
    void ShrinkToFit() { data_.shrink_to_fit(); }
    T& operator()(int i) {
        assert(i >= 0 && i <= Size());
        return data_[static_cast<std::size_t>(i)];
    }
    const T& operator()(int i) const {
        assert(i >= 0 && i <= Size());
        return data_[static_cast<std::size_t>(i)];
    }
    T* Data() { return data_.data(); }
    const T* Data() const { return data_.data(); }

private:
    std::vector<T> data_;
};

// Row-major matrix with rows 0..Rows() and columns 0..Cols(); row 0 and column 0 unused.
template <class T>
class Mat1 {
public:
    Mat1() = default;
    Mat1(int rows, int cols) { Redim(rows, cols); }
    void Redim(int rows, int cols) {
        rows_ = rows < 0 ? 0 : rows;
        cols_ = cols < 0 ? 0 : cols;
        data_.assign(static_cast<std::size_t>(rows_ + 1) * static_cast<std::size_t>(cols_ + 1), T{});
    }
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    T& operator()(int i, int j) {
        assert(i >= 0 && i <= rows_ && j >= 0 && j <= cols_);
        return data_[Index(i, j)];
    }
    const T& operator()(int i, int j) const {
        assert(i >= 0 && i <= rows_ && j >= 0 && j <= cols_);
        return data_[Index(i, j)];
    }
    // Pointer to element (i, 0); element (i, j) is Row(i)[j].
    T* Row(int i) { return data_.data() + Index(i, 0); }
    const T* Row(int i) const { return data_.data() + Index(i, 0); }

private:
    std::size_t Index(int i, int j) const {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(cols_ + 1) + static_cast<std::size_t>(j);
    }
    int rows_ = 0;
    int cols_ = 0;
    std::vector<T> data_;
};

}  // namespace serix
