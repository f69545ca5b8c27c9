// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/condition_oracle.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace serix::testing {

struct ConditionNode {
    // A comparison: the column (its index in the record, or -1 for a name that is no column), the
    // operator and the number; otherwise AND or OR of two conditions.
    bool comparison = false;
    int column = -1;
    std::string op;
    float number = 0.0f;
    bool isAnd = false;
    std::shared_ptr<const ConditionNode> left, right;
};

namespace {

const char* const kOperators[] = {"<>", "<=", ">=", "=", "<", ">"};

bool Compare(float value, const std::string& op, float number) {
    if (std::isnan(value)) return false;
    if (op == "<>") return value != number;
    if (op == "<=") return value <= number;
    if (op == ">=") return value >= number;
    if (op == "=") return value == number;
    if (op == "<") return value < number;
    return value > number;
}

bool Evaluate(const ConditionNode& n, const std::vector<float>& record) {
    if (n.comparison) return Compare(n.column >= 0 ? record[static_cast<std::size_t>(n.column)] : 0.0f, n.op, n.number);
    const bool l = Evaluate(*n.left, record), r = Evaluate(*n.right, record);
    return n.isAnd ? l && r : l || r;
}

// Each letter in either case, as a user may type it.
std::string AnyCase(const std::string& word, const Choose& choose) {
    std::string typed = word;
    for (char& c : typed) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(choose(2) == 0 ? std::toupper(u) : std::tolower(u));
    }
    return typed;
}

std::string Blanks(const Choose& choose, unsigned most) { return std::string(choose(most + 1), ' '); }

// The numbers compared with: whole numbers and halves up to 20 (a sign could not be typed: "-"
// is an operator of the condition language).
std::string NumberText(const Choose& choose) {
    std::string text = std::to_string(choose(21));
    if (choose(3) == 0) text += ".5";
    return text;
}

class Drawer {
public:
    Drawer(const std::vector<std::string>& columns, const Choose& choose) : columns_(columns), choose_(choose) {}

    // A tree of `count` comparisons, written into text; `insideOr`: the parent joins with OR,
    // which binds more tightly than AND, so an AND below it needs parentheses.
    std::shared_ptr<const ConditionNode> Draw(int count, bool insideOr, std::string& text) {
        auto node = std::make_shared<ConditionNode>();
        if (count == 1) {
            node->comparison = true;
            const unsigned pick = choose_(static_cast<unsigned>(columns_.size()) + 1);
            const std::string name = pick < columns_.size() ? columns_[pick] : "zzz";
            node->column = pick < columns_.size() ? static_cast<int>(pick) : -1;
            node->op = kOperators[choose_(6)];
            const std::string number = NumberText(choose_);
            node->number = std::strtof(number.c_str(), nullptr);
            text += Blanks(choose_, 1) + AnyCase(name, choose_) + Blanks(choose_, 1) + node->op + Blanks(choose_, 1) +
                    number + Blanks(choose_, 1);
            return node;
        }
        node->isAnd = choose_(2) == 0;
        const bool parens = (node->isAnd && insideOr) || choose_(4) == 0;
        const int leftCount = 1 + static_cast<int>(choose_(static_cast<unsigned>(count - 1)));
        if (parens) text += "(";
        node->left = Draw(leftCount, !node->isAnd, text);
        text += " " + Blanks(choose_, 1) + AnyCase(node->isAnd ? "and" : "or", choose_) + " " + Blanks(choose_, 1);
        node->right = Draw(count - leftCount, !node->isAnd, text);
        if (parens) text += ")";
        return node;
    }

private:
    const std::vector<std::string>& columns_;
    const Choose& choose_;
};

}  // namespace

bool OracleCondition::Holds(const std::vector<float>& record) const { return Evaluate(*root, record); }

OracleCondition DrawCondition(const std::vector<std::string>& columns, const Choose& choose, int maxComparisons) {
    OracleCondition c;
    c.comparisons = 1 + static_cast<int>(choose(static_cast<unsigned>(maxComparisons)));
    Drawer drawer(columns, choose);
    c.root = drawer.Draw(c.comparisons, false, c.text);
    return c;
}

std::vector<float> DrawRecord(std::size_t columns, const Choose& choose) {
    std::vector<float> record(columns);
    for (float& v : record) {
        const unsigned pick = choose(8);
        v = pick == 0 ? std::numeric_limits<float>::quiet_NaN()
                      : static_cast<float>(choose(21)) + (pick == 1 ? 0.5f : pick == 2 ? 0.25f : 0.0f);
    }
    return record;
}

}  // namespace serix::testing
