// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The R package's arguments and help entries, made from the option table (the Python keywords
// and docstring are made from it at import time). The R files are written by serix-option-docs and
// kept in the repository, as R packages keep their help; a test checks that they are up to date.
#include <string>

namespace serix {

// R/arguments.R: analyze() with the table's arguments and defaults, calling run_analysis().
std::string RArgumentsSource();

// The Rd template with @USAGE@ and @ARGUMENTS@ replaced by the table's usage and \item entries.
std::string FillRdTemplate(const std::string& rdTemplate);

}  // namespace serix
