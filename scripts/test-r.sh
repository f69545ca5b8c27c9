#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the R package into a temporary library and runs its tests there. serix-batch, when
# built (build/release), is the reference for the test that compares the files.
set -euo pipefail
cd "$(dirname "$0")/.."

library=$(mktemp -d)
trap 'rm -rf "$library"' EXIT
jobs=${SERIX_JOBS:-$(nproc 2>/dev/null || echo 2)}

MAKEFLAGS="-j$jobs" R CMD INSTALL --clean --library="$library" r
batch="$PWD/build/release/serix-batch"
cd r/tests/testthat
SERIX_BATCH=$([ -x "$batch" ] && echo "$batch" || true) R_LIBS="$library" Rscript -e '
  library(testthat)
  library(serix)
  results <- as.data.frame(test_dir(".", package = "serix", load_package = "installed", reporter = "summary",
                                    stop_on_failure = TRUE))
  cat(sprintf("R package: %d tests, %d expectations, %d skipped\n", nrow(results), sum(results$nb),
              sum(results$skipped)))'
