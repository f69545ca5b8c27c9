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
  # The Python package installed with pip into a venv, type-checked, and built as a wheel; its plots
  python3-venv python3-pip python3-setuptools python3-wheel python3-build mypy python3-matplotlib
  r-base-core r-base-dev r-cran-rcpp r-cran-testthat
  # The R package's vignette, its methods for ggplot2 and broom (generics), .dta files (haven) and
  # the cluster pattern in the vignette (future.apply)
  r-cran-knitr r-cran-rmarkdown r-cran-generics r-cran-ggplot2 r-cran-haven r-cran-future.apply
  qpdf  # R CMD check's size check of the vignette's files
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
