#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the R package's source tarball (serix_VERSION.tar.gz, in the current directory) with the
# core's sources and the example bundled, so that it installs and checks away from the repository:
#   bash scripts/build-r-package.sh && R CMD check serix_*.tar.gz
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

cp -R "$repo/r" "$staging/serix"
mkdir -p "$staging/serix/src/core" "$staging/serix/inst/extdata"
for part in state platform input query prep setup estimate report results api; do
  cp -R "$repo/src/$part" "$staging/serix/src/core/"
done
cp "$repo/examples/approval.txt" "$staging/serix/inst/extdata/"
find "$staging/serix/src" \( -name '*.o' -o -name '*.so' -o -name Makevars \) -delete
R CMD build --no-manual "$staging/serix"
