// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/convert_to_reverse_polish.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/echo_text.h"
#include "platform/failure.h"
#include "platform/letter_case.h"

namespace serix {

namespace {

// Turns a typed condition into postfix tokens: CleanCondition normalises the text, SplitTokens
// cuts it into ranked tokens, and ConvertToReversePolish orders them with an operator stack.
// Operators are pushed without any comparison; it is each operand or closing bracket that releases
// the stacked operators ranking at least as high as the token ahead. The cleaned text replaces the
// caller's string even when a failure follows.
constexpr int kMarkRank = -1;  // the bottom of the operator stack
constexpr int kOperandRank = 0;
constexpr int kOpenRank = 1;
constexpr int kCloseRank = 2;
constexpr int kAndRank = 6;
constexpr int kEndRank = 0;  // the end token after the last one

struct Token {
    std::string Text;
    int Rank = kOperandRank;
};

// The rank of an operator character; 0 for a character of an operand.
int OperatorRank(char c) {
    switch (c) {
        case '(': return kOpenRank;
        case ')': return kCloseRank;
        case '+': case '-': return 3;
        case '*': case '/': return 4;
        case '^': return 5;
        case '&': return kAndRank;
        case '|': return 7;
        default: return kOperandRank;
    }
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The length comes separately because the second check measures the cleaned text, which inserted
// zeros can lengthen, while still quoting the condition as typed.
void CheckLength(const std::string& condition, std::size_t length, const char* when) {
    if (length > kMaxConditionLength)
        RaiseCheck(kReversePolishTitle, "The condition {" + EchoText(condition) + "} has " + std::to_string(length) +
                                            " characters " + when + "; a condition may have at most " +
                                            std::to_string(kMaxConditionLength) + ".");
}

void CleanCondition(std::string& text) {
    text = LowerCase(text);
    // The joining words are recognised by their surrounding blanks, so this must come before the
    // blanks are erased; later the "and" in a name like brand would look the same.
    ReplaceAll(text, " and ", "&");
    ReplaceAll(text, " or ", "|");
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    // The "0" gives the sign a left operand: -5<x becomes 0-5<x, and the minus is then an ordinary
    // binary operator.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.insert(0, "0");
    // The scan covers the positions the text had before any "0" went in here.
    const std::size_t scanned = text.size();
    for (std::size_t i = 0; i < scanned && i + 1 < text.size(); ++i)
        if (text[i] == '(' && (text[i + 1] == '-' || text[i + 1] == '+')) text.insert(i + 1, "0");
}

bool StartsAnOperand(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'; }

std::vector<Token> SplitTokens(const std::string& text) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < text.size();) {
        if (const int rank = OperatorRank(text[i]); rank != kOperandRank) {
            tokens.push_back({std::string(1, text[i]), rank});
            ++i;
            continue;
        }
        // Comparison signs have no rank, so topic<10 stays in one run.
        std::size_t end = i;
        while (end < text.size() && OperatorRank(text[end]) == kOperandRank) ++end;
        std::string run = text.substr(i, end - i);
        if (StartsAnOperand(run.front())) {
            tokens.push_back({std::move(run), kOperandRank});
        } else {
            // A run such as <10 becomes the operand "0" and an operator ranking with "&"; standing
            // alone it lacks a right operand and ends in RaiseUnevaluable.
            tokens.push_back({"0", kOperandRank});
            tokens.push_back({std::move(run), kAndRank});
        }
        i = end;
    }
    return tokens;
}

}  // namespace

void RaiseUnevaluable(const std::string& cleanedText) {
    RaiseCheck(kReversePolishTitle,
               "The expression {" + EchoText(cleanedText) + "} cannot be evaluated.  Results will not be reliable.");
}

Vec1<std::string> ConvertToReversePolish(std::string& text) {
    const std::string received = text;
    CheckLength(received, received.size(), "as typed");
    CleanCondition(text);
    CheckLength(received, text.size(), ("once cleaned to {" + text + "}").c_str());

    const std::vector<Token> tokens = SplitTokens(text);
    // Blanks count in the received length: "a&b" gives 3 tokens from 3 characters and fails, "a &
    // b" gives 3 from 5 and passes.
    if (tokens.size() >= received.size()) RaiseUnevaluable(text);
    const auto rankOf = [&](std::size_t i) { return i < tokens.size() ? tokens[i].Rank : kEndRank; };

    std::vector<Token> stack{{"", kMarkRank}};
    std::vector<std::string> output;
    std::size_t i = 0;  // the next token to take
    for (;;) {
        // Reaching the end token here means that the last token was an operator.
        if (i == tokens.size()) RaiseUnevaluable(text);
        const Token& token = tokens[i++];
        if (token.Rank == kOperandRank) {
            output.push_back(token.Text);
        } else if (token.Rank == kCloseRank) {
            // Directly after an operator the top is that operator, not a "(": nothing follows it.
            if (stack.back().Rank != kOpenRank) RaiseUnevaluable(text);
            stack.pop_back();
        } else {
            // The continue skips the end test below, so a trailing operator is caught at the top
            // of the loop.
            stack.push_back(token);
            continue;
        }
        // For a=1|b=2&c=3, the "&" (6) ahead of b=2 releases "|" (7), giving a=1 b=2 | c=3 &.
        // Equal ranks are released too, so they group from the left. The end token's rank 0
        // empties the stack down to the mark, whose -1 is below every rank.
        while (stack.back().Rank >= rankOf(i)) {
            output.push_back(stack.back().Text);
            stack.pop_back();
        }
        if (i == tokens.size()) break;
    }

    Vec1<std::string> rpnTokens(static_cast<int>(output.size()));
    for (std::size_t k = 0; k < output.size(); ++k) rpnTokens(static_cast<int>(k) + 1) = output[k];
    return rpnTokens;
}

}  // namespace serix
