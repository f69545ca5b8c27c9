#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build needs, builds Serix and analyses the bundled example: monthly periods,
# two dimensions. The report and the series file are written beside the example.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target serix-batch

build/release/serix-batch --aggregation monthly --dimensions 2 examples/approval.txt
echo
echo "Report:      examples/approval.log"
echo "Series file: examples/approval.Prn"

# The same analyses from R and Python: the R package installed (site or user library) and the
# Python module built into build/release/python.
echo
bash scripts/install-r-package.sh >/dev/null
bash scripts/build-python.sh
echo "R: library(serix) is installed"

# Where a display exists, the window follows: it asks for an input file (the example is
# examples/approval.txt) and runs the same analysis with its progress chart.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target serix
  echo
  echo "Starting the window: build/release/serix"
  build/release/serix
fi
