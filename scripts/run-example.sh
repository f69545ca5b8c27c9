#!/usr/bin/env bash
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

# Where a display exists, the window is built too and can be started on any input file.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && cmake --build build/release --target serix >/dev/null 2>&1; then
  echo "The window: build/release/serix"
fi
