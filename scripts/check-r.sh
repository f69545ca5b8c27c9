#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# R CMD check --as-cran on the R package's source tarball (built by build-r-package.sh, the core
# bundled). A check WARNING or ERROR fails; NOTEs are printed and allowed (the installed size of
# the compiled core is one). --no-manual: the PDF manual needs TeX, which the build machines do not
# have. The incoming checks that ask CRAN's servers are left out (_R_CHECK_CRAN_INCOMING_REMOTE_):
# the build machines reach no web site. For the same reason the check of future file timestamps
# takes the machine's clock (_R_CHECK_SYSTEM_CLOCK_) instead of asking a time server, which only
# noted that it could not.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${SERIX_JOBS:-$(nproc 2>/dev/null || echo 2)}

cd "$work"
bash "$repo/scripts/build-r-package.sh"
MAKEFLAGS="-j$jobs" _R_CHECK_FORCE_SUGGESTS_=false _R_CHECK_CRAN_INCOMING_REMOTE_=false _R_CHECK_SYSTEM_CLOCK_=false \
  R CMD check --as-cran --no-manual serix_*.tar.gz
log=serix.Rcheck/00check.log
# A check's verdict can stand on a line of its own (after what the check printed), so the log's
# Status line is read as well.
if grep -E '\.\.\. *(WARNING|ERROR)$|^ (WARNING|ERROR)$' "$log" || grep -E '^Status: .*(WARNING|ERROR)' "$log"; then
  echo "check-r: R CMD check found the problems above" >&2
  exit 1
fi
echo "check-r: R CMD check passed, $(grep -c '\.\.\. *NOTE$' "$log" || true) NOTE(s)"
