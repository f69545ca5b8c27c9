// SPDX-License-Identifier: GPL-3.0-or-later
#include "api/option_docs.h"

#include "api/option_table.h"

namespace serix {

namespace {

// The R text of the row's default in the bindings.
std::string RDefault(const OptionRow& row) {
    const char* def = DefaultFor(row, FrontEnd::Binding);
    if (!def) return "NULL";
    const std::string text = def;
    switch (row.Type) {
        case OptionType::Flag: return text == "true" ? "TRUE" : "FALSE";
        case OptionType::Whole:
        case OptionType::Seed: return text;
        default: return "\"" + text + "\"";
    }
}

// The description with `code` as \code{code} and Rd's special characters escaped.
std::string RdText(const std::string& doc) {
    std::string out;
    bool code = false;
    for (char c : doc) {
        if (c == '`') {
            out += code ? "}" : "\\code{";
            code = !code;
        } else if (c == '%' || c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// "analyze(data, aggregation = \"monthly\", ...)" with lines cut before 100 characters.
std::string Usage(const char* indent) {
    std::string usage = "analyze(data", line;
    for (const OptionRow* row : BindingOptionRows()) {
        const std::string argument = std::string(row->Name) + " = " + RDefault(*row);
        if (usage.size() - usage.rfind('\n') + argument.size() > 100) usage += ",\n" + std::string(indent) + argument;
        else usage += ", " + argument;
    }
    return usage + ")";
}

void Replace(std::string& text, const std::string& marker, const std::string& by) {
    const std::size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), by);
}

}  // namespace

std::string RArgumentsSource() {
    return "# SPDX-License-Identifier: GPL-3.0-or-later\n"
           "# Made by serix-option-docs from the option table (src/api/option_table.cpp); do not edit.\n"
           "# The arguments and defaults are the native library's; run_analysis() (R/analyze.R) converts.\n"
           "analyze <- function" + Usage("                    ").substr(7) +
           " {\n  arguments <- as.list(environment())\n  arguments$data <- NULL\n  run_analysis(data, arguments)\n}\n";
}

std::string FillRdTemplate(const std::string& rdTemplate) {
    std::string items;
    for (const OptionRow* row : BindingOptionRows())
        items += "\\item{" + std::string(row->Name) + "}{" + RdText(row->Doc) + "}\n";
    if (!items.empty()) items.pop_back();
    std::string rd = rdTemplate;
    Replace(rd, "@USAGE@", Usage("        "));
    Replace(rd, "@ARGUMENTS@", items);
    return rd;
}

}  // namespace serix
