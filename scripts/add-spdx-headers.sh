#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every source file the license's SPDX line, in its language's comment syntax:
#   bash scripts/add-spdx-headers.sh            adds the line where it is missing (run it again:
#                                               files that have it are left as they are)
#   bash scripts/add-spdx-headers.sh --check    lists the files without it; fails when there are any
#   bash scripts/add-spdx-headers.sh [--check] FILE...   only those files
# Without FILE, the files are those git tracks (or, outside a repository such as an unpacked
# source release, every file below the top folder). Sources are C++ (.cpp .h .hpp .cc), Python,
# R, CMake (CMakeLists.txt, .cmake, .cmake.in), shell (.sh, and any file whose first line runs sh
# or bash), the bash completion template and R's Makevars.in. Data, fixtures, fuzzing corpora,
# documentation and files that tools generate (RcppExports, and any file whose first lines say
# "do not edit", such as r/R/arguments.R) are not sources.
set -euo pipefail
cd "$(dirname "$0")/.."

license=GPL-3.0-or-later
check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi

# The comment that starts a line in FILE's language, or nothing when FILE is no source.
comment_of() {
  local file=$1 name=${1##*/}
  case $file in
    tests/data/* | fuzz/corpus/* | */RcppExports.* | RcppExports.*) return ;;
  esac
  case $name in
    *.cpp | *.h | *.hpp | *.cc) echo "//" ;;
    *.py | *.R | *.sh | *.cmake | *.cmake.in | CMakeLists.txt | Makevars.in | *.bash.in) echo "#" ;;
    *)
      # Scripts without an extension (r/configure, .ci/run) say what runs them.
      local first
      first=$(head -n 1 "$file")
      if [[ $first =~ ^#!.*[/\ ](ba)?sh(\ |$) ]]; then
        echo "#"
      fi
      ;;
  esac
}

# Without pipes: grep -q closing a pipe early would make a file that has the line look as if it had not.
# A file that a tool writes says so in its first lines ("... do not edit"): the tool would write it
# again without the line, so it is left to the tool.
generated() { local top; top=$(head -n 5 "$1"); [[ ${top,,} == *"do not edit"* ]]; }

has_line() { [[ $(head -n 5 "$1") == *"SPDX-License-Identifier:"* ]]; }

# The line goes first, after a #! line and a Python encoding line that must stay on top.
add_line() {
  local file=$1 line="$2 SPDX-License-Identifier: $license" keep=0 tmp
  [[ $(head -n 1 "$file") == '#!'* ]] && keep=1
  [[ $(sed -n "$((keep + 1))p" "$file") =~ ^#.*coding[:=] ]] && keep=$((keep + 1))
  tmp=$(mktemp "$file.XXXXXX")
  { head -n "$keep" "$file"; echo "$line"; tail -n "+$((keep + 1))" "$file"; } >"$tmp"
  chmod --reference="$file" "$tmp"
  mv "$tmp" "$file"
}

if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files)
else
  mapfile -t files < <(find . -type f -not -path './build*' -not -path './.git/*' | sed 's|^\./||' | sort)
fi

missing=0
changed=0
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  comment=$(comment_of "$file")
  [ -n "$comment" ] || continue
  has_line "$file" && continue
  generated "$file" && continue
  if $check; then
    echo "no SPDX-License-Identifier line: $file"
    missing=$((missing + 1))
  else
    add_line "$file" "$comment"
    changed=$((changed + 1))
  fi
done
if $check; then
  if [ "$missing" -ne 0 ]; then
    echo "add-spdx-headers: $missing source file(s) without the license line: run bash scripts/add-spdx-headers.sh" >&2
    exit 1
  fi
  echo "add-spdx-headers: every source file has the license line"
else
  echo "add-spdx-headers: added the license line to $changed file(s)"
fi
