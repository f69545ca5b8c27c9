// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/convert_to_reverse_polish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "support/failure_of.h"

namespace serix {
namespace {

std::vector<std::string> Tokens(const Vec1<std::string>& rpn) {
    std::vector<std::string> out;
    for (int i = 1; i <= rpn.Size(); ++i) out.push_back(rpn(i));
    return out;
}

TEST(ConvertToReversePolish, PostfixTokensAndCleanedText) {
    struct Case {
        const char* condition;
        const char* cleaned;
        std::vector<std::string> tokens;
    } cases[] = {
        {"topic<10", "topic<10", {"topic<10"}},
        {"TOPIC=1 AND SUBTOPIC<3", "topic=1&subtopic<3", {"topic=1", "subtopic<3", "&"}},
        {"topic=1 and subtopic<3", "topic=1&subtopic<3", {"topic=1", "subtopic<3", "&"}},
        // OR binds more tightly than AND: a=1 and (b=2 or c=3).
        {"a=1 and b=2 or c=3", "a=1&b=2|c=3", {"a=1", "b=2", "c=3", "|", "&"}},
        {"a=1 or b=2 and c=3", "a=1|b=2&c=3", {"a=1", "b=2", "|", "c=3", "&"}},
        {"(a=1 or b=2) and c=3", "(a=1|b=2)&c=3", {"a=1", "b=2", "|", "c=3", "&"}},
        {"a=1 and (b=2 and c=3)", "a=1&(b=2&c=3)", {"a=1", "b=2", "c=3", "&", "&"}},
        // Equal ranks group from the left.
        {"a=1 and b=2 and c=3", "a=1&b=2&c=3", {"a=1", "b=2", "&", "c=3", "&"}},
        // The words need a blank on both sides.
        {"a=1andb=2", "a=1andb=2", {"a=1andb=2"}},
        {"  a = 1  ", "a=1", {"a=1"}},
        // An unmatched "(" is passed on at the end, for the selection to report.
        {"(a=1", "(a=1", {"a=1", "("}},
        // A leading sign, and a sign after "(", get a 0 in front.
        {"-a<1", "0-a<1", {"0", "a<1", "-"}},
        {"b>1 and (-a<1)", "b>1&(0-a<1)", {"b>1", "0", "a<1", "-", "&"}},
        // A run that does not begin with a letter, digit or "." is a 0 and an operator.
        {"<10(a)", "<10(a)", {"0", "a", "<10"}},
        {"x*y+z>1", "x*y+z>1", {"x", "y", "*", "z>1", "+"}},
    };
    for (const Case& c : cases) {
        std::string text = c.condition;
        const Vec1<std::string> rpn = ConvertToReversePolish(text);
        EXPECT_EQ(text, c.cleaned) << c.condition;
        EXPECT_EQ(Tokens(rpn), c.tokens) << c.condition;
    }
}

TEST(ConvertToReversePolish, UnevaluableExpressionsEndTheRunWithTheMessage) {
    struct Case {
        const char* condition;
        const char* cleaned;
    } cases[] = {
        {"", ""},                // also what a cancelled prompt gives
        {"a=1 &", "a=1&"},       // trailing operator
        {"a=1 or (", "a=1|("},
        {"a=1)", "a=1)"},        // ")" without "("
        {"(a=1 and )", "(a=1&)"},  // ")" straight after an operator
        {"(<10)", "(<10)"},
        {"a", "a"},              // as many tokens as characters
        {"a&b", "a&b"},
        // The sign scan covers the positions the text had before it; the last "(-" is not reached.
        {"(-(-(-", "(0-(0-(-"},
    };
    for (const Case& c : cases) {
        std::string text = c.condition;
        const Failure f = testing::FailureOf([&] { ConvertToReversePolish(text); }, c.condition);
        EXPECT_EQ(f.Title(), "Expression Evaluation in ReversePolish");
        EXPECT_EQ(f.Text(), std::string("The expression {") + c.cleaned +
                                "} cannot be evaluated.  Results will not be reliable.")
            << c.condition;
    }
}

TEST(ConvertToReversePolish, ConditionsBeyondTheLengthLimitNameIt) {
    std::string longest = "topic<10" + std::string(112, ' ');
    ASSERT_EQ(longest.size(), 120u);
    EXPECT_EQ(ConvertToReversePolish(longest).Size(), 1);

    std::string typed = "topic<10" + std::string(113, ' ');
    const Failure tooLong = testing::FailureOf([&] { ConvertToReversePolish(typed); });
    EXPECT_NE(tooLong.Text().find("121 characters as typed"), std::string::npos) << tooLong.Text();
    EXPECT_NE(tooLong.Text().find("at most 120"), std::string::npos) << tooLong.Text();

    // 120 characters that grow by the 0 put before a leading sign.
    std::string grows = "-" + std::string(116, 'a') + "<10";
    ASSERT_EQ(grows.size(), 120u);
    const Failure grown = testing::FailureOf([&] { ConvertToReversePolish(grows); });
    EXPECT_NE(grown.Text().find("121 characters once cleaned to {0-aaa"), std::string::npos) << grown.Text();
}

}  // namespace
}  // namespace serix
