#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# configure_test.sh SOURCE_DIR: what configure says and refuses. Each case configures a copy of the
# build files (CMakeLists.txt, cmake/, packaging/ and the files that state the version; no sources,
# so that configure stops before building anything) and looks for a line of its output.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

copy_tree() {
  local tree=$1
  mkdir -p "$tree/r" "$tree/python/serix"
  cp -R "$source_dir/CMakeLists.txt" "$source_dir/cmake" "$source_dir/packaging" "$source_dir/COPYING" "$tree/"
  cp "$source_dir/r/DESCRIPTION" "$tree/r/"
  cp "$source_dir/python/serix/__init__.py" "$tree/python/serix/"
}

# A batch-only configuration, so that each case takes seconds.
light=(-DSERIX_BUILD_UI=OFF -DSERIX_BUILD_PYTHON=OFF -DSERIX_BUILD_TESTS=OFF -DSERIX_BUILD_BENCH=OFF
       -DSERIX_PACKAGING_FILES=OFF)
empty_pc=$scratch/no-pkgconfig
mkdir -p "$empty_pc"

failures=0
n=0
# case NAME EDIT EXPECT ENV... -- CMAKE_ARGS...: EDIT (a sed script on FILE=SCRIPT, or "-") changes
# the copy; EXPECT is a fixed string that configure's output must hold, spaces taken as one.
check() {
  local name=$1 edit=$2 expect=$3
  shift 3
  local env=()
  while [ "$1" != -- ]; do env+=("$1"); shift; done
  shift
  n=$((n + 1))
  local tree=$scratch/case$n
  copy_tree "$tree"
  if [ "$edit" != - ]; then
    sed -i "${edit#*=}" "$tree/${edit%%=*}"
  fi
  local out
  # Runs of spaces as one: the summary's columns are padded.
  out=$(env "${env[@]}" cmake -S "$tree" -B "$tree/build" "${light[@]}" "$@" 2>&1 | tr -s ' ' || true)
  if [[ $out == *"$expect"* ]]; then
    echo "ok: $name"
  else
    echo "FAILED: $name: configure did not say \"$expect\"; it said:"
    echo "$out" | tail -n 25
    failures=$((failures + 1))
  fi
}

# The optional libraries: ON with the library missing is an error naming its -dev package; AUTO
# builds what it finds and says so; anything else is refused.
check "workbooks ON without liborcus" - "install the Debian packages liborcus-dev and libixion-dev" \
  PKG_CONFIG_LIBDIR="$empty_pc" PKG_CONFIG_PATH= -- -DSERIX_WITH_ORCUS=ON -DSERIX_WITH_READSTAT=OFF
check "workbooks AUTO without liborcus" - "workbooks (xlsx, ods) no (liborcus not found: liborcus-dev" \
  PKG_CONFIG_LIBDIR="$empty_pc" PKG_CONFIG_PATH= -- -DSERIX_WITH_ORCUS=AUTO -DSERIX_WITH_READSTAT=OFF
check "workbooks AUTO with liborcus" - "workbooks (xlsx, ods) yes, liborcus 0.1" \
  -- -DSERIX_WITH_ORCUS=AUTO -DSERIX_WITH_READSTAT=OFF
check "workbooks OFF" - "workbooks (xlsx, ods) no (SERIX_WITH_ORCUS=OFF)" \
  -- -DSERIX_WITH_ORCUS=OFF -DSERIX_WITH_READSTAT=OFF
# Hiding /usr/include hides readstat.h; zlib.h, which every build needs, is named where it lies.
check "SPSS and SAS ON without libreadstat" - "install the Debian package libreadstat-dev" \
  -- -DSERIX_WITH_ORCUS=OFF -DSERIX_WITH_READSTAT=ON -DCMAKE_IGNORE_PATH=/usr/include -DZLIB_INCLUDE_DIR=/usr/include
check "SPSS and SAS AUTO without libreadstat" - "SPSS and SAS files no (libreadstat not found: libreadstat-dev)" \
  -- -DSERIX_WITH_ORCUS=OFF -DSERIX_WITH_READSTAT=AUTO -DCMAKE_IGNORE_PATH=/usr/include -DZLIB_INCLUDE_DIR=/usr/include
check "an option that is not AUTO, ON or OFF" - 'SERIX_WITH_READSTAT is "sometimes": give AUTO, ON or OFF' \
  -- -DSERIX_WITH_ORCUS=OFF -DSERIX_WITH_READSTAT=sometimes
check "a batch-only build says the window is left out" - "window (serix) no (SERIX_BUILD_UI=OFF)" \
  -- -DSERIX_WITH_ORCUS=OFF -DSERIX_WITH_READSTAT=OFF

# The version: each file that repeats it must agree with project() in CMakeLists.txt.
for file_edit in \
  "packaging/changelog=1s/(0\.[0-9]*\.[0-9]*)/(9.9.9)/" \
  "packaging/org.serix.Serix.metainfo.xml=s/<release version=\"[^\"]*\"/<release version=\"9.9.9\"/" \
  "r/DESCRIPTION=s/^Version: .*/Version: 9.9.9/" \
  "python/serix/__init__.py=s/^__version__ = .*/__version__ = \"9.9.9\"/"; do
  check "a version in ${file_edit%%=*} that differs" "$file_edit" "${file_edit%%=*} does not state version" \
    -- -DSERIX_WITH_ORCUS=OFF -DSERIX_WITH_READSTAT=OFF
done

echo "$((n - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
