# SPDX-License-Identifier: GPL-3.0-or-later
# Made by serix-option-docs from the option table (src/api/option_table.cpp); do not edit.
# The arguments and defaults are the native library's; run_analysis() (R/analyze.R) converts.
analyze <- function(data, aggregation = "monthly", dimensions = 1, kind = NULL,
                    sheet = NULL, years = NULL, begin = NULL, end = NULL,
                    smoothing = TRUE, smoother = NULL, eccentric = FALSE,
                    keep_zeros = FALSE, query = NULL, name = NULL, date = NULL,
                    value = NULL, cases = NULL, columns = NULL, output = NULL,
                    band = 0, seed = 1, threads = 0, band_construction = NULL) {
  arguments <- as.list(environment())
  arguments$data <- NULL
  run_analysis(data, arguments)
}
