#!/usr/bin/env bash
# Builds the Debian package from the release build, checks it with lintian, installs it, and runs
# what it installed: serix-batch on the example (the same files as the build folder's), serix
# --help and its headless start-up, the desktop entry, the metainfo, the MIME type, the bash
# completion, and a program built against the installed core with find_package(serix).
#
# As root (or with sudo) the package is installed for real with apt-get, under a lock so that two
# runs on one machine never test each other's package, and removed again at the end so that no
# later build finds a stale core. Otherwise, or with SERIX_PACKAGE_TEST=unpack, it is unpacked
# into a scratch folder and run from there.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
[ -f "$build/CPackConfig.cmake" ] || { echo "package-test: configure and build $build first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

failures=0
fail() {
  echo "package-test: FAILED: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "package-test: ok: $*"; }

rm -f "$build"/serix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/serix_*_amd64.deb)
[ -f "${debs[0]}" ] || { echo "package-test: cpack made no serix_VERSION_amd64.deb" >&2; exit 1; }
deb=${debs[0]}
echo "package-test: built $deb"
dpkg-deb --field "$deb" Package Version Section Depends

scratch=$(mktemp -d)
cleanup=()
trap 'for c in "${cleanup[@]}"; do eval "$c"; done; rm -rf "$scratch"' EXIT

# lintian: every finding is printed; errors and warnings fail the run. Tags that CPack cannot
# avoid would be listed in lintian_accepted (none at present).
lintian_accepted=()
suppress=()
[ ${#lintian_accepted[@]} -eq 0 ] || suppress=(--suppress-tags "$(IFS=,; echo "${lintian_accepted[*]}")")
lintian_out=$scratch/lintian.txt
lintian --info --display-info --pedantic "${suppress[@]}" "$deb" >"$lintian_out" 2>&1 || true
grep -v "running with root privileges" "$lintian_out" | sed 's/^/lintian: /' || true
if grep -qE '^[EW]: ' "$lintian_out"; then
  fail "lintian reports errors or warnings"
else
  pass "lintian: no errors or warnings"
fi

# The package's files, unpacked: checked as they are whether installed or not.
unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"

mode=${SERIX_PACKAGE_TEST:-install}
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if [ "$mode" = install ] && command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo)
  else
    mode=unpack
  fi
fi
if [ "$mode" = install ]; then
  lock=/var/lock/serix-package-test.lock
  [ -w /var/lock ] || lock=/tmp/serix-package-test.lock
  exec 9>"$lock"
  flock 9
  cleanup+=('"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q serix >/dev/null 2>&1 || true')
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "./$deb" >"$scratch/apt.txt" 2>&1 ||
    { cat "$scratch/apt.txt" >&2; echo "package-test: apt-get install ./$deb failed" >&2; exit 1; }
  pass "apt-get install ./$deb"
  prefix=/usr
else
  prefix=$unpacked/usr
  echo "package-test: running from the unpacked package in $unpacked"
fi
bin=$prefix/bin
share=$prefix/share

# serix-batch on the example, in a scratch copy: the same .log and .Prn as the build folder's.
work=$scratch/example
mkdir -p "$work"
cp examples/approval.txt "$work/"
example_flags=(--aggregation monthly --dimensions 2 --quiet)
"$build/serix-batch" "${example_flags[@]}" "$work/approval.txt" >/dev/null
mv "$work/approval.log" "$scratch/build.log"
mv "$work/approval.Prn" "$scratch/build.Prn"
if "$bin/serix-batch" "${example_flags[@]}" "$work/approval.txt" >/dev/null &&
  cmp "$scratch/build.log" "$work/approval.log" && cmp "$scratch/build.Prn" "$work/approval.Prn"; then
  pass "installed serix-batch writes the build's approval.log and approval.Prn"
else
  fail "installed serix-batch on the example"
fi

version=$("$build/serix-batch" --version)
[ "$("$bin/serix-batch" --version)" = "$version" ] && pass "serix-batch --version: $version" ||
  fail "serix-batch --version"

if [ -x "$bin/serix" ]; then
  # --help and --version answer without a display: no platform plugin is loaded for them.
  if help=$(QT_QPA_PLATFORM=xcb DISPLAY= "$bin/serix" --help) && [[ $help == *"Usage: serix"* ]] &&
    [ "$(QT_QPA_PLATFORM=xcb DISPLAY= "$bin/serix" --version)" = "serix ${version#serix-batch }" ]; then
    pass "serix --help and --version without a display"
  else
    fail "serix --help / --version"
  fi
  # The headless start-up: the file dialog opens on the file named, and Cancel ends the program.
  if out=$(timeout 120 "$bin/serix" --startup-check "$work/approval.txt" 2>"$scratch/serix.err") &&
    [[ $out == *"QFileDialog shown; file $work/approval.txt; type Ascii"*"closed as Cancel"* ]]; then
    pass "serix --startup-check: $out"
  else
    cat "$scratch/serix.err" >&2
    fail "serix --startup-check (output: ${out:-none})"
  fi
else
  fail "the package has no serix"
fi

# Desktop entry, metainfo (checked with the tree it names) and icons.
desktop-file-validate "$unpacked/usr/share/applications/serix.desktop" && pass "desktop-file-validate" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$unpacked"/usr/share/metainfo/*.metainfo.xml &&
  appstreamcli validate-tree --no-net "$unpacked" >/dev/null && pass "appstreamcli validate" ||
  fail "appstreamcli validate"
for size in 16 22 24 32 48 64 128 256; do
  png=$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/serix.png
  file -b "$png" | grep -q "PNG image data, $size x $size," || fail "icon $png"
done
pass "icons at 16 to 256 px"

# The MIME type: a database made from the installed definition names .dta and the Stata 13 magic.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$scratch/mime/packages"
  cp "$unpacked/usr/share/mime/packages/serix.xml" "$scratch/mime/packages/"
  update-mime-database "$scratch/mime" &&
    grep -q "application/x-stata-dta:\*\.dta" "$scratch/mime/globs2" &&
    grep -qa "<stata_dta>" "$scratch/mime/magic" &&
    grep -q "application/x-spss-sav:\*\.sav" "$scratch/mime/globs2" &&
    grep -q "application/x-sas-data:\*\.sas7bdat" "$scratch/mime/globs2" &&
    pass "MIME types of Stata, SPSS and SAS files" || fail "MIME type"
fi

# Manual pages, as man reads them.
for page in serix-batch serix; do
  gz=$unpacked/usr/share/man/man1/$page.1.gz
  text=$(zcat "$gz")
  if [[ $text == *".TH ${page^^} \"1\""* && $text == *'\-\-version'* ]]; then
    pass "manual page $page.1"
  else
    fail "manual page $page.1"
  fi
done

# bash completion: flags, the choices of --aggregation, and file names for INPUT.
completion=$share/bash-completion/completions/serix-batch
complete_words() {
  (cd "$work" && bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _serix_batch
                          printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@")
}
if [ "$(complete_words serix-batch --agg)" = "--aggregation" ] &&
  [ "$(complete_words serix-batch --aggregation q)" = "quarterly" ] &&
  complete_words serix-batch --quiet appr | grep -qx "approval.txt"; then
  pass "bash completion"
else
  fail "bash completion"
fi

# A program of its own, built against the installed core, forms the report serix-batch wrote.
consumer=$scratch/consumer
if cmake -S tests/packaging/consumer -B "$consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
  >"$scratch/consumer.txt" 2>&1 && cmake --build "$consumer" >>"$scratch/consumer.txt" 2>&1 &&
  "$consumer/serix_consumer" "$work/approval.txt" >"$scratch/consumer.log" &&
  cmp "$scratch/consumer.log" "$work/approval.log"; then
  pass "find_package(serix) and serix::core from the installed package"
else
  cat "$scratch/consumer.txt" >&2
  fail "a program linking the installed serix::core"
fi

if [ "$failures" -ne 0 ]; then
  echo "package-test: $failures check(s) failed" >&2
  exit 1
fi
echo "package-test: all checks passed"
