#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build needs, builds everything and runs every test: once in a normal build
# (whose Debian package is then installed and checked) and once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=${SERIX_JOBS:-$(nproc 2>/dev/null || echo 2)}
export QT_QPA_PLATFORM=offscreen SERIX_JOBS=$jobs

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSERIX_PYTHON_REQUIRED=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

# The Python package installed with pip into a fresh venv (over the release build's module) and
# tested from there; mypy --strict; the wheel.
bash scripts/test-python-package.sh build/release

# The R package, against the release build's serix-batch.
bash scripts/test-r.sh
# R CMD check on its source tarball: no WARNING or ERROR (the core's float flags come from configure).
bash scripts/check-r.sh

# The Debian package from the release build, installed and run.
bash scripts/package-test.sh

# The Python module is left out here: a sanitized extension cannot be loaded into the interpreter.
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DSERIX_SANITIZE=ON -DSERIX_BUILD_BENCH=OFF \
  -DSERIX_BUILD_PYTHON=OFF
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# Every reader and parser under libFuzzer: a fixed number of runs from its seed corpus (copied,
# since libFuzzer adds what it finds to its first corpus folder). README.md says how to run longer.
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSERIX_BUILD_FUZZ=ON -DSERIX_BUILD_TESTS=OFF -DSERIX_BUILD_UI=OFF -DSERIX_BUILD_BENCH=OFF -DSERIX_BUILD_PYTHON=OFF
cmake --build build/fuzz -j "$jobs"
shopt -s nullglob
for target in build/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  corpus=build/fuzz/corpus-$name
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  echo "fuzzing $name"
  "$target" -runs="${SERIX_FUZZ_RUNS:-50000}" -max_len=8192 -timeout=10 "$corpus"
done
