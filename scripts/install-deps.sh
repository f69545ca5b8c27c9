#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, testing and running Serix need.
set -euo pipefail

packages=(
  build-essential cmake
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev zlib1g-dev
  python3  # bench/make_bench_data.py writes the benchmarks' inputs
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev fontconfig fonts-dejavu-core
  clang libclang-rt-14-dev
  pkg-config liborcus-dev libixion-dev libreadstat-dev
  help2man librsvg2-bin pandoc dpkg-dev file desktop-file-utils appstream lintian shared-mime-info xdg-utils
  python3-dev pybind11-dev python3-pandas python3-pytest python3-distributed
  r-base-core r-base-dev r-cran-rcpp r-cran-testthat
  devscripts  # checkbashisms, which R CMD check --as-cran runs on the R package's configure script
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
