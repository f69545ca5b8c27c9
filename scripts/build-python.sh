#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Python module serix into build/release/python, to be used with
#   PYTHONPATH=build/release/python /usr/bin/python3
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSERIX_PYTHON_REQUIRED=ON >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target serix_python
echo "serix built in $PWD/build/release/python: PYTHONPATH=$PWD/build/release/python /usr/bin/python3"
