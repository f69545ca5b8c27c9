// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every option of the library call, declared once: its keyword in Python and R, its serix-batch
// flag, its type, defaults per front end, range, help, and the prompt it answers. serix-batch's
// flags and help, the Python keywords and docstring, and the R arguments and Rd entries are all
// made from these rows, and every value is converted and range-checked here, so that no front end
// checks a plain value in its own words.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "api/analysis.h"

namespace serix {

enum class OptionType {
    Text,         // any text
    Choice,       // one of the row's choices
    TextOrWhole,  // a text or a whole number, handed over as its text (the number of years)
    Whole,        // a whole number from Least to Most
    Seed,         // a whole number from 0 to 2^64 - 1
    Flag,         // true or false
    DateEntry,    // "Y", "Y-P" or "Y-P-D" (a sequence of fields in the languages)
    ColumnAnswers // FIELD=NUMBER answers to the missing-column prompts, any number of them
};

// Which front ends offer an option.
enum OptionFrontEnds : unsigned { kBatchOption = 1u, kBindingOption = 2u, kEveryFrontEnd = 3u };

enum class FrontEnd { Batch, Binding };

// An option's value once its text is read by its type.
struct OptionValue {
    std::string Text;                // Text, Choice, TextOrWhole
    std::int64_t Whole = 0;          // Whole
    std::uint64_t Seed = 0;          // Seed
    bool Flag = false;               // Flag
    std::vector<std::string> Parts;  // DateEntry fields; ColumnAnswers "FIELD=NUMBER" entries
};

struct OptionRow {
    const char* Name;  // the keyword in Python and R
    const char* Flag;  // serix-batch's flag ("--name"); a Flag row's flag may say the opposite
    OptionType Type;
    unsigned FrontEnds;
    const char* Default;       // as text; nullptr: not given (None, NULL)
    const char* BatchDefault;  // serix-batch's, where it differs; nullptr: the same
    std::int64_t Least = 0, Most = 0;  // Whole rows
    const char* What = "";             // Whole rows: the subject of the range message
    const char* LeastMeans = "";       // what the least value means ("no band"), or ""
    std::string Help = {};             // serix-batch's help line
    std::string Doc = {};              // the bindings' description; `code` in backticks
    std::optional<PromptKind> Answers = std::nullopt;  // the prompt the option answers
    bool FlagSaysOff = false;          // serix-batch's flag turns the option off (--no-smoothing)
    bool Positional = false;           // the bindings take it by position after the data too
    // Sets the library call's options; nullptr for an option the front end uses itself.
    void (*Apply)(AnalysisOptions&, const OptionValue&) = nullptr;
    // Choice rows: the names to choose from.
    std::vector<std::string> (*Choices)() = nullptr;
    // Whole rows the window asks for on its own (the band's replicates, asked after a run, where
    // no band is not an answer): the answer it offers and the range it takes. WindowDefault
    // nullptr: the window does not ask for the option.
    const char* WindowDefault = nullptr;
    std::int64_t WindowLeast = 0, WindowMost = 0;
};

// The rows, in the order of serix-batch's help.
std::span<const OptionRow> OptionRows();
// The bindings' arguments after the data, in their order: those taken by position first.
std::vector<const OptionRow*> BindingOptionRows();
// The row of that keyword, or nullptr.
const OptionRow* FindOption(const std::string& name);
// The row that answers the prompt's kind for this front end, or nullptr.
const OptionRow* OptionAnswering(PromptKind kind, FrontEnd end);
// The default of the row in this front end, nullptr when it has none.
const char* DefaultFor(const OptionRow& row, FrontEnd end);
bool Offers(const OptionRow& row, FrontEnd end);

// What is wrong with a whole number for the row, or nullopt when it is in range: "The number of
// threads is 0 (all cores) or more, not -1."
std::optional<std::string> RangeProblem(const OptionRow& row, std::int64_t value);

// The window's answer for a Whole row it asks for: the number when the text is a whole number
// from WindowLeast to WindowMost, otherwise nullopt.
std::optional<std::int64_t> WindowWholeAnswer(const OptionRow& row, const std::string& text);

// The options as a front end hands them over: by keyword, each value as text (whole numbers in
// decimal digits, flags as "true" or "false", a date entry as "Y-P-D"), several for ColumnAnswers.
using OptionTexts = std::map<std::string, std::vector<std::string>>;

// Reads a text by the row's type, or says what is wrong with it.
struct ReadOption {
    std::optional<OptionValue> Value;
    std::string Problem;
};
ReadOption ReadOptionText(const OptionRow& row, const std::vector<std::string>& texts);

// The library call's options from the texts and this front end's defaults. An unknown keyword or
// a value its type does not take raises Failure (title "Serix") with the problem.
AnalysisOptions OptionsFromTexts(const OptionTexts& texts, FrontEnd end);

}  // namespace serix
