#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and installs the R package serix: into R's site library when it can be written (as
# root), else into the user's library (R_LIBS_USER), which is created when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

site=$(Rscript -e 'cat(.libPaths()[1])')
if [ -w "$site" ]; then
  library=$site
else
  library=$(Rscript -e 'cat(path.expand(Sys.getenv("R_LIBS_USER")))')
  mkdir -p "$library"
fi
MAKEFLAGS="-j$(nproc 2>/dev/null || echo 2)" R CMD INSTALL --clean --library="$library" r
echo "serix installed in $library"
