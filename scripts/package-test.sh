#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The release, tried as a Debian maintainer and a desktop user would: builds the Debian packages
# (serix, libserix-dev, python3-serix) from the release build and checks them with lintian
# --pedantic, installs them, and runs what they installed: serix-batch on the example (the same
# files as the build folder's), the manual pages' examples, serix --help and its headless start-up,
# the desktop entry and which types it takes (never text/plain), the metainfo, the MIME types and
# icons, the bash completion, the Python module, and a program built with find_package(serix)
# against libserix-dev alone. Then the source release: one serix-VERSION.tar.xz that unpacks to
# serix-VERSION/, builds batch-only and runs the example. Also checks that every source file
# carries its license line.
#
# As root (or with sudo) the packages are installed for real with apt-get, under a lock so that two
# runs on one machine never test each other's packages, and removed again at the end so that no
# later build finds a stale core. Otherwise, or with SERIX_PACKAGE_TEST=unpack, they are unpacked
# into a scratch folder and run from there.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

build=build/release
[ -f "$build/CPackConfig.cmake" ] || { echo "package-test: configure and build $build first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
jobs=${SERIX_JOBS:-$(nproc 2>/dev/null || echo 2)}

failures=0
fail() {
  echo "package-test: FAILED: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "package-test: ok: $*"; }

scratch=$(mktemp -d)
cleanup=()
trap 'for c in "${cleanup[@]}"; do eval "$c"; done; rm -rf "$scratch"' EXIT

# The license line in every source file (scripts/add-spdx-headers.sh adds it).
if bash scripts/add-spdx-headers.sh --check >"$scratch/spdx.txt" 2>&1; then
  pass "every source file has an SPDX-License-Identifier line"
else
  head -n 20 "$scratch/spdx.txt" >&2
  fail "source files without an SPDX-License-Identifier line ($(grep -c '^no SPDX' "$scratch/spdx.txt") of them)"
fi

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.txt" 2>&1) || { cat "$scratch/cpack.txt" >&2; exit 1; }
packages=(serix libserix-dev python3-serix)
declare -A deb
for package in "${packages[@]}"; do
  files=("$build/${package}"_*_amd64.deb)
  [ -f "${files[0]}" ] || { echo "package-test: cpack made no ${package}_VERSION_amd64.deb" >&2; exit 1; }
  deb[$package]=${files[0]}
  echo "package-test: built ${files[0]}"
  dpkg-deb --field "${files[0]}" Package Version Section Depends Recommends
done

# lintian --pedantic: every tag it gives fails the run, except those below, each with the reason it
# is accepted.
lintian_accepted=(
  # The strings in a program that lintian reads include short literals that GCC stores as
  # instruction immediates: " mor" is the first half of " more" in a movl, not a word.
  spelling-error-in-binary
)
lintian_out=$scratch/lintian.txt
lintian --info --display-info --pedantic --suppress-tags "$(IFS=,; echo "${lintian_accepted[*]}")" \
  "${deb[@]}" >"$lintian_out" 2>&1 || true
grep -v "running with root privileges" "$lintian_out" | sed 's/^/lintian: /' || true
# Any line that is neither a tag nor its explanation means lintian itself failed (an unknown tag
# to suppress, a package it could not read): that is no clean result.
if grep -vqE '^([EWIPXNO]:( |$)|running with root privileges|$)' "$lintian_out"; then
  fail "lintian did not run through"
elif grep -qE '^[EWIPX]: ' "$lintian_out"; then
  fail "lintian --pedantic gives the tags above"
else
  pass "lintian --pedantic: no tags but the accepted ones (${lintian_accepted[*]})"
fi

# The packages' files, unpacked: checked as they are whether installed or not. Each package also
# alone, so that what one needs cannot come from another.
unpacked=$scratch/unpacked
for package in "${packages[@]}"; do
  dpkg-deb -x "${deb[$package]}" "$unpacked"
  dpkg-deb -x "${deb[$package]}" "$scratch/only-$package"
done
dev=$scratch/only-libserix-dev

# Which package holds what.
# (Listed to a file first: grep -q on a pipe ends it early, and pipefail would take that for a miss.)
for package in "${packages[@]}"; do
  dpkg-deb --contents "${deb[$package]}" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/contents-$package.txt"
done
holds() { grep -qE "$2" "$scratch/contents-$1.txt"; }
holds serix '^/usr/bin/serix-batch$' && holds serix '^/usr/share/doc/serix/README\.html$' &&
  holds serix '^/usr/share/doc/serix/examples/approval\.txt$' && ! holds serix '^/usr/(include|lib)/' &&
  holds libserix-dev '^/usr/include/serix/api/analysis\.h$' && holds libserix-dev '^/usr/lib/.*libserix_core\.a$' &&
  holds libserix-dev '^/usr/lib/.*cmake/serix/serixConfig\.cmake$' && ! holds libserix-dev '^/usr/bin/' &&
  holds python3-serix '^/usr/lib/python3/dist-packages/serix/_core\..*\.so$' &&
  holds python3-serix '^/usr/lib/python3/dist-packages/serix/__init__\.py$' && ! holds python3-serix '^/usr/(bin|include)/' &&
  pass "programs and docs in serix, headers, core and CMake files in libserix-dev, the module in python3-serix" ||
  fail "the packages' contents"
for package in "${packages[@]}"; do
  [ -f "$scratch/only-$package/usr/share/doc/$package/copyright" ] &&
    grep -q '^License: GPL-3+$' "$scratch/only-$package/usr/share/doc/$package/copyright" ||
    fail "$package has no GPL-3+ copyright file"
done
pass "each package's copyright file: GPL-3+"
field() { dpkg-deb --field "${deb[$1]}" "$2"; }
[[ $(field serix Recommends) == *bash-completion* ]] && [[ $(field python3-serix Depends) == *python3-pandas* ]] &&
  pass "serix recommends bash-completion; python3-serix depends on python3-pandas" || fail "control fields"

# nlohmann-json is the JSON writer's private detail: no installed header names it, and the CMake
# package does not look for it.
if ! grep -rlq nlohmann "$dev/usr/include" "$dev"/usr/lib/*/cmake/serix "$dev"/usr/lib/cmake/serix 2>/dev/null; then
  pass "no installed header or CMake file names nlohmann-json"
else
  grep -rl nlohmann "$dev/usr/include" "$dev"/usr/lib/ >&2 || true
  fail "nlohmann-json in libserix-dev"
fi
# Every library file the exported core links belongs to a package that libserix-dev depends on.
dev_depends=$(field libserix-dev Depends)
missing_depends=()
for library in $(grep -ohE '/usr/[^";]+\.(so|a)' "$dev"/usr/lib/cmake/serix/*.cmake "$dev"/usr/lib/*/cmake/serix/*.cmake 2>/dev/null | sort -u); do
  owner=$(dpkg -S "$library" 2>/dev/null | head -n 1 | cut -d: -f1)
  [[ -n $owner && $dev_depends == *"$owner"* ]] || missing_depends+=("$library (${owner:-no package})")
done
[ ${#missing_depends[@]} -eq 0 ] && pass "libserix-dev depends on the -dev package of every library its CMake config links" ||
  fail "libserix-dev's CMake config links files of packages it does not depend on: ${missing_depends[*]}"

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
  cleanup+=('"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=900 "${packages[@]}" >/dev/null 2>&1 || true')
  debs=()
  for package in "${packages[@]}"; do debs+=("./${deb[$package]}"); done
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=900 \
    --no-install-recommends "${debs[@]}" >"$scratch/apt.txt" 2>&1 ||
    { cat "$scratch/apt.txt" >&2; echo "package-test: apt-get install of ${debs[*]} failed" >&2; exit 1; }
  pass "apt-get install ${debs[*]}"
  prefix=/usr
else
  prefix=$unpacked/usr
  echo "package-test: running from the unpacked packages in $unpacked"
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

# The manual pages' examples, run as they are written (the installed example data in the package's
# documentation folder) in an empty folder, with each file they say they write checked.
man_examples() {
  zcat "$unpacked/usr/share/man/man1/$1.1.gz" | sed -n '/^\.SH EXAMPLES/,/^\.SH /p' |
    sed -n 's/^\.B //p' | sed 's/\\-/-/g; s/\\(.)//g'
}
run_dir=$scratch/man-examples
mkdir -p "$run_dir"
man_ok=true
ran=0
while IFS= read -r command; do
  [[ $command == serix\ * ]] && continue  # the window: its start-up is checked above
  command=${command//\/usr\/share\/doc\/serix/$share/doc/serix}
  command=${command/#serix-batch/$bin/serix-batch}
  (cd "$run_dir" && eval "$command" >/dev/null 2>"$scratch/man-example.err") ||
    { cat "$scratch/man-example.err" >&2; man_ok=false; echo "package-test: example failed: $command" >&2; }
  ran=$((ran + 1))
done < <(man_examples serix-batch; man_examples serix)
for written in approval.log approval.Prn approval.series.csv approval.txt; do
  [ -s "$run_dir/$written" ] || { man_ok=false; echo "package-test: the examples wrote no $written" >&2; }
done
$man_ok && [ "$ran" -ge 3 ] && pass "the manual pages' $ran example commands against the installed examples" ||
  fail "the manual pages' examples"

# Desktop entry, metainfo (checked with the tree it names) and icons.
desktop-file-validate "$unpacked/usr/share/applications/serix.desktop" && pass "desktop-file-validate" ||
  fail "desktop-file-validate"
# The one pedantic tag accepted: the component ID org.serix.Serix has capitals, as IDs of its kind
# do, and stays so that software centres keep knowing the program.
appstream_out=$(appstreamcli validate --no-net --pedantic --no-color "$unpacked"/usr/share/metainfo/*.metainfo.xml 2>&1) ||
  fail "appstreamcli validate"
appstream_tags=$(echo "$appstream_out" | grep -E '^[EWIP]: ' | grep -v ' cid-contains-uppercase-letter ' || true)
metainfo=$(cat "$unpacked"/usr/share/metainfo/*.metainfo.xml)
if [ -z "$appstream_tags" ] && appstreamcli validate-tree --no-net "$unpacked" >/dev/null &&
  [[ $metainfo == *"<caption>"* && $metainfo == *"<project_license>GPL-3.0-or-later</project_license>"* ]]; then
  pass "appstreamcli validate --pedantic: no tag but cid-contains-uppercase-letter; a captioned screenshot"
else
  echo "$appstream_out" >&2
  fail "appstreamcli validate --pedantic"
fi
for name in apps/serix mimetypes/application-x-stata-dta mimetypes/application-x-sas-data; do
  for size in 16 22 24 32 48 64 128 256; do
    png=$unpacked/usr/share/icons/hicolor/${size}x${size}/$name.png
    file -b "$png" | grep -q "PNG image data, $size x $size," || fail "icon $png"
  done
  [ -f "$unpacked/usr/share/icons/hicolor/scalable/$name.svg" ] || fail "icon $name.svg"
done
pass "the program's and the two MIME types' icons at 16 to 256 px and scalable"

# The MIME types: a database made from shared-mime-info's definitions and the installed one names
# .dta and the Stata 13 magic and .sas7bdat, and each of the SPSS globs once (the types are
# shared-mime-info's, not redefined).
if command -v update-mime-database >/dev/null; then
  mkdir -p "$scratch/mime/packages"
  cp /usr/share/mime/packages/freedesktop.org.xml "$unpacked/usr/share/mime/packages/serix.xml" "$scratch/mime/packages/"
  if update-mime-database "$scratch/mime" >/dev/null 2>&1 &&
    grep -q "application/x-stata-dta:\*\.dta" "$scratch/mime/globs2" &&
    grep -qa "<stata_dta>" "$scratch/mime/magic" &&
    grep -q "application/x-sas-data:\*\.sas7bdat" "$scratch/mime/globs2" &&
    [ "$(grep -c ':\*\.sav$' "$scratch/mime/globs2")" -eq 1 ] &&
    [ "$(grep -c ':\*\.por$' "$scratch/mime/globs2")" -eq 1 ] &&
    ! grep -qE 'type="(application/x-spss-(sav|por)|application/vnd\.lotus-1-2-3)"' "$unpacked/usr/share/mime/packages/serix.xml"; then
    pass "MIME types of Stata and SAS files, SPSS's left to shared-mime-info"
  else
    fail "MIME types"
  fi
fi

# File associations: the desktop entry takes the statistical formats, never text or spreadsheets.
desktop_types=$(sed -n 's/^MimeType=//p' "$unpacked/usr/share/applications/serix.desktop")
if [[ ";$desktop_types" == *";application/x-stata-dta;"* ]] &&
  ! [[ ";$desktop_types" =~ \;(text/|application/vnd\.(openxmlformats|oasis)) ]]; then
  pass "MimeType= $desktop_types"
else
  fail "MimeType= $desktop_types"
fi
if command -v xdg-mime >/dev/null; then
  # With the packages installed, as a user without settings of their own sees it (the desktop
  # database that the package's triggers update); unpacked, the same from a database made here.
  xdg_home=$scratch/xdg-home
  mkdir -p "$xdg_home"
  data_dirs=/usr/local/share:/usr/share
  if [ "$mode" != install ]; then
    mkdir -p "$scratch/xdg-data"
    cp -R "$unpacked/usr/share/applications" "$scratch/xdg-data/"
    update-desktop-database "$scratch/xdg-data/applications"
    data_dirs=$scratch/xdg-data:$data_dirs
  fi
  query_default() {
    env -i PATH="$PATH" HOME="$xdg_home" XDG_CONFIG_HOME="$xdg_home/.config" XDG_DATA_HOME="$xdg_home/.local/share" \
      XDG_DATA_DIRS="$data_dirs" xdg-mime query default "$1" 2>/dev/null || true
  }
  plain=$(query_default text/plain)
  csv=$(query_default text/csv)
  stata=$(query_default application/x-stata-dta)
  if [ "$stata" = serix.desktop ] && [ "$plain" != serix.desktop ] && [ "$csv" != serix.desktop ]; then
    pass "xdg-mime query default: application/x-stata-dta is $stata; text/plain is ${plain:-none}, text/csv ${csv:-none}"
  else
    fail "xdg-mime query default: application/x-stata-dta ${stata:-none}, text/plain ${plain:-none}, text/csv ${csv:-none}"
  fi
else
  fail "xdg-mime is missing (xdg-utils)"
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

# bash completion: flags, the choices of --aggregation, and file names for INPUT, --plot and --root.
completion=$share/bash-completion/completions/serix-batch
completion_dir=$scratch/completion
mkdir -p "$completion_dir"
cp examples/approval.txt "$completion_dir/"
complete_words() {
  (cd "$completion_dir" && bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _serix_batch
                          printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@")
}
completion_ok=true
while read -r expect words; do
  # shellcheck disable=SC2086
  got=$(complete_words serix-batch $words | sort | tr '\n' ' ')
  [ "$got" = "$expect " ] || { completion_ok=false; echo "package-test: completing '$words' gave '$got'" >&2; }
done <<'EOF'
--aggregation --agg
quarterly --aggregation q
approval.txt --quiet appr
approval.txt --plot appr
approval.txt --root appr
approval.txt --dimensions 2 --root appr
EOF
# A value of the user's own (a number) gets no file names.
[ -z "$(complete_words serix-batch --years a)" ] || completion_ok=false
$completion_ok && pass "bash completion" || fail "bash completion"

# The Python module as installed: its version and license in its metadata, and serix.analyze
# writes the same files as serix-batch.
python_env=(env -u PYTHONPATH)
[ "$mode" = install ] || python_env=(env PYTHONPATH="$unpacked/usr/lib/python3/dist-packages")
mkdir -p "$scratch/python"
if (cd "$scratch" && "${python_env[@]}" /usr/bin/python3 -c '
import importlib.metadata, sys, serix
assert serix.__version__ == sys.argv[3], serix.__version__
meta = importlib.metadata.metadata("serix")
assert (meta["Version"], meta["License"]) == (sys.argv[3], "GPL-3.0-or-later"), (meta["Version"], meta["License"])
print(serix.__file__)
serix.analyze(sys.argv[1], aggregation="monthly", dimensions=2, output=sys.argv[2])' \
  "$work/approval.txt" "$scratch/python/approval" "${version#serix-batch }" >"$scratch/python.txt" 2>&1) &&
  cmp "$scratch/build.Prn" "$scratch/python/approval.Prn"; then
  pass "python3-serix: serix $(cat "$scratch/python.txt") writes serix-batch's approval.Prn"
else
  cat "$scratch/python.txt" >&2
  fail "the installed Python module"
fi

# A program of its own, built against libserix-dev's files alone (unpacked by themselves), forms
# the report serix-batch wrote.
consumer=$scratch/consumer
if cmake -S tests/packaging/consumer -B "$consumer" -DCMAKE_PREFIX_PATH="$dev/usr" -DCMAKE_BUILD_TYPE=Release \
  >"$scratch/consumer.txt" 2>&1 &&
  grep -q "^serix_DIR:PATH=$dev/usr/lib/" "$consumer/CMakeCache.txt" &&
  cmake --build "$consumer" >>"$scratch/consumer.txt" 2>&1 &&
  "$consumer/serix_consumer" "$work/approval.txt" >"$scratch/consumer.log" &&
  cmp "$scratch/consumer.log" "$work/approval.log"; then
  pass "find_package(serix 0.1) and serix::core from libserix-dev alone"
else
  cat "$scratch/consumer.txt" >&2
  fail "a program linking libserix-dev's serix::core"
fi

# The source release: one archive, serix-VERSION.tar.xz, every entry under serix-VERSION/, nothing
# of a build, CI or git; it configures batch-only (the window is left out to spare CI's time),
# builds and runs the example with the build's results.
source_version=${version#serix-batch }
rm -f "$build"/serix-*.tar.* "$build"/serix-*-Source.*
(cd "$build" && cpack --config CPackSourceConfig.cmake >"$scratch/cpack-source.txt" 2>&1) ||
  { cat "$scratch/cpack-source.txt" >&2; fail "cpack --config CPackSourceConfig.cmake"; }
archives=("$build"/serix-*.tar.* "$build"/serix-*.zip "$build"/serix-*.tar)
archives=($(ls -d "${archives[@]}" 2>/dev/null || true))
tarball=$build/serix-$source_version.tar.xz
if [ "${#archives[@]}" -eq 1 ] && [ "${archives[0]}" = "$tarball" ]; then
  tar -tJf "$tarball" >"$scratch/source-list.txt"
  top="serix-$source_version/"
  outside=$(grep -v "^$top" "$scratch/source-list.txt" | head -n 3 || true)
  unwanted=$(grep -E "^$top(build[^/]*/|\.ci/|\.git|usr/)" "$scratch/source-list.txt" | head -n 3 || true)
  if [ -z "$outside" ] && [ -z "$unwanted" ] && grep -qx "${top}COPYING" "$scratch/source-list.txt" &&
    grep -qx "${top}CMakeLists.txt" "$scratch/source-list.txt"; then
    pass "source release $tarball: $(wc -l <"$scratch/source-list.txt") entries under $top"
  else
    fail "source release entries: outside $top: ${outside:-none}; unwanted: ${unwanted:-none}"
  fi
  tar -xJf "$tarball" -C "$scratch"
  source_tree=$scratch/serix-$source_version
  source_build=$scratch/source-build
  if cmake -S "$source_tree" -B "$source_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSERIX_BUILD_UI=OFF \
      -DSERIX_BUILD_TESTS=OFF -DSERIX_BUILD_BENCH=OFF -DSERIX_BUILD_PYTHON=OFF -DSERIX_PACKAGING_FILES=OFF \
      >"$scratch/source-build.txt" 2>&1 &&
    cmake --build "$source_build" -j "$jobs" --target serix-batch >>"$scratch/source-build.txt" 2>&1 &&
    mkdir -p "$scratch/source-example" && cp "$source_tree/examples/approval.txt" "$scratch/source-example/" &&
    "$source_build/serix-batch" "${example_flags[@]}" "$scratch/source-example/approval.txt" >/dev/null &&
    cmp "$scratch/build.Prn" "$scratch/source-example/approval.Prn"; then
    pass "the source release builds batch-only and its serix-batch writes the build's approval.Prn"
  else
    tail -n 30 "$scratch/source-build.txt" >&2
    fail "building the source release"
  fi
else
  fail "cpack --config CPackSourceConfig.cmake made ${archives[*]:-nothing}, not one $tarball"
fi

# Removed again, the packages leave none of their files and give back the file types.
if [ "$mode" = install ]; then
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=900 \
    "${packages[@]}" >"$scratch/apt-remove.txt" 2>&1 || cat "$scratch/apt-remove.txt" >&2
  left=()
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" && left+=("$package")
  done
  for path in /usr/bin/serix-batch /usr/bin/serix /usr/include/serix /usr/lib/cmake/serix \
    /usr/lib/python3/dist-packages/serix /usr/share/doc/serix /usr/share/applications/serix.desktop; do
    [ -e "$path" ] && left+=("$path")
  done
  stata=$(command -v xdg-mime >/dev/null && query_default application/x-stata-dta || true)
  if [ ${#left[@]} -eq 0 ] && [ "$stata" != serix.desktop ]; then
    pass "apt-get remove leaves no package, file or file association behind"
  else
    fail "after apt-get remove: ${left[*]:-} (application/x-stata-dta: ${stata:-none})"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "package-test: $failures check(s) failed" >&2
  exit 1
fi
echo "package-test: all checks passed"
