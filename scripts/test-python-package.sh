#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Python package as users install it: pip into a fresh virtual environment (over Debian's
# packages), its tests run from there rather than from the build folder, mypy --strict on its
# sources, and a wheel. Reuses the release build's native module (BUILD, default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."

root=$PWD
build=$(realpath "${1:-build/release}")
venv=$build/python-venv
rm -rf "$venv" "$build/python-dist"
/usr/bin/python3 -m venv --system-site-packages "$venv"
SERIX_CMAKE_BUILD_DIR=$build "$venv/bin/python" -m pip install --quiet --no-build-isolation ./python
rm -rf python/build python/serix.egg-info

# Tests from a folder of their own, so that nothing but the installed package can be imported.
run=$build/python-package-tests
rm -rf "$run" && mkdir -p "$run" && cp python/tests/*.py "$run"/
(cd "$run" && "$venv/bin/python" - <<'PY'
import serix, sys
assert serix.__file__.startswith(sys.prefix), serix.__file__
assert serix.__version__ == serix._core.__version__, (serix.__version__, serix._core.__version__)
PY
)
(cd "$run" && SERIX_BATCH=$build/serix-batch SERIX_EXAMPLES=$root/examples PYTHONPATH=$root/examples \
  MPLBACKEND=Agg "$venv/bin/python" -m pytest -q -p no:cacheprovider .)

(cd python && /usr/bin/python3 -m mypy --strict --no-incremental --cache-dir=/dev/null serix)

SERIX_CMAKE_BUILD_DIR=$build /usr/bin/python3 -m build --no-isolation --wheel --outdir "$build/python-dist" python
rm -rf python/build python/serix.egg-info
ls "$build"/python-dist/serix-*.whl
