#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times two serix-batch builds side by side on the benchmark inputs (bench/make_bench_data.py) and
# checks that they write the same files. Each run is repeated, the two builds taking turns; the
# fastest wall time of each counts (bash's EPOCHREALTIME). Peak memory is the largest resident
# size (/usr/bin/time). The daily set is also read as CSV (daily.csv: the same lines under a row of
# column names), and its peak is set against the ASCII run's.
#
#   bench/compare_batch.sh OLD_SERIX_BATCH NEW_SERIX_BATCH [DATA_DIR] [REPEATS]
#
# The old build only takes the sets within its limits; the others run on the new build alone.
set -euo pipefail

old=$1
new=$2
data=${3:-${TMPDIR:-/tmp}/serix-bench-data}
repeats=${4:-5}
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$data"
for set in daily monthly large sparse; do
    [[ -f $data/$set.txt ]] || python3 "$here/make_bench_data.py" "$data" "$set"
done
[[ -f $data/daily.csv ]] || { echo "varname,date,value,n"; tail -n +2 "$data/daily.txt"; } >"$data/daily.csv"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run BUILD SET FLAGS...: prints "seconds peak_kib", leaves the output files in $work/BUILD/. SET
# is a file of $data, daily.csv, or a set's name for its .txt file.
run() {
    local build=$1 file=$2
    shift 2
    [[ $file == *.* ]] || file=$file.txt
    mkdir -p "$work/$build"
    cp "$data/$file" "$work/$build/$file"
    local exe=$old
    [[ $build == new ]] && exe=$new
    local start=$EPOCHREALTIME
    # Notes go to standard error even with --quiet; they are shown only when the run fails.
    /usr/bin/time -f '%M' -o "$work/time" "$exe" --quiet "$@" "$work/$build/$file" >/dev/null 2>"$work/err" ||
        { cat "$work/err" >&2; exit 1; }
    local end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" -v m="$(cat "$work/time")" 'BEGIN { printf "%.4f %d\n", e - s, m }'
}

best() {  # the fastest of the runs: "seconds peak_kib"
    sort -n | head -1
}

printf '%-34s %10s %10s %8s %12s %s\n' set old_s new_s ratio new_peak_MiB same_bytes
compare() {
    local name=$1 set=$2
    shift 2
    local out=${set%.*}
    local oldTimes="" newTimes=""
    for ((k = 0; k < repeats; ++k)); do
        oldTimes+="$(run old "$set" "$@")"$'\n'
        newTimes+="$(run new "$set" "$@")"$'\n'
    done
    local o n
    o=$(printf '%s' "$oldTimes" | best)
    n=$(printf '%s' "$newTimes" | best)
    local same=no
    # The first line of the log names the input, which lies in another folder for each build.
    if cmp -s <(tail -n +2 "$work/old/$out.log") <(tail -n +2 "$work/new/$out.log") &&
        cmp -s "$work/old/$out.Prn" "$work/new/$out.Prn"; then
        same=yes
    fi
    newPeak=${n#* }
    awk -v name="$name" -v o="${o% *}" -v n="${n% *}" -v m="${n#* }" -v same="$same" \
        'BEGIN { printf "%-34s %10.3f %10.3f %8.2f %12.1f %s\n", name, o, n, o / n, m / 1024, same }'
}

alone() {
    local name=$1 set=$2
    shift 2
    local times=""
    for ((k = 0; k < repeats; ++k)); do times+="$(run new "$set" "$@")"$'\n'; done
    local n
    n=$(printf '%s' "$times" | best)
    awk -v name="$name" -v n="${n% *}" -v m="${n#* }" \
        'BEGIN { printf "%-34s %10s %10.3f %8s %12.1f %s\n", name, "-", n, "-", m / 1024, "-" }'
}

compare "large, monthly, 1 dimension" large --aggregation monthly
compare "large, monthly, 2 dimensions" large --aggregation monthly --dimensions 2
alone "monthly 100k, 2 dimensions" monthly --aggregation monthly --dimensions 2
compare "sparse 100k, 10,000 items, daily" sparse --aggregation daily
compare "daily 1M, 1 dimension" daily --aggregation daily
asciiPeak=$newPeak
compare "daily 1M read as CSV" daily.csv --kind csv --aggregation daily
awk -v c="$newPeak" -v a="$asciiPeak" 'BEGIN { printf "new build, daily 1M: CSV peak / ASCII peak %.2f\n", c / a }'
