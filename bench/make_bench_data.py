#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the benchmark input files: ASCII survey marginals (item, ISO date, value, cases).

Each item follows one slow mood (a fifth of the items inversely) with noise, and is read on
random days within a window of years of its own. The same seed always gives the same bytes.

  daily.txt    1,000,000 records, 2,000 items, 30 years (1990 to 2019), for daily periods
  monthly.txt    100,000 records,   300 items, 40 years (1980 to 2019), for monthly periods
  large.txt       32,000 records,   160 items, 50 years (1960 to 2009), for monthly periods
  sparse.txt     100,000 records, 10,000 items, 30 years (1990 to 2019), for daily periods
  tenfold.txt 10,000,000 records, 20,000 items, 30 years (1990 to 2019), for daily periods
                 (about 330 MB: made here, never committed; named only when asked for)

Usage: make_bench_data.py OUTDIR [daily|monthly|large|sparse|tenfold ...]
       (daily, monthly and large when none is named)
"""
import datetime
import os
import random
import sys

SETS = {
    # name: (records, items, first year, years, shortest window of an item in years, seed)
    "daily": (1_000_000, 2_000, 1990, 30, 3, 1000),
    "large": (32_000, 160, 1960, 50, 3, 1001),
    "monthly": (100_000, 300, 1980, 40, 5, 1002),
    # Few readings per item-day: memory and time in proportion to the readings, not items x days.
    "sparse": (100_000, 10_000, 1990, 30, 3, 1003),
    # Ten times the daily set with its readings per item: ten times the pairs.
    "tenfold": (10_000_000, 20_000, 1990, 30, 3, 1004),
}
DEFAULT_SETS = ["daily", "monthly", "large"]


def write_set(path, records, items, first_year, years, shortest, seed):
    rng = random.Random(seed)
    start = datetime.date(first_year, 1, 1)
    days = (datetime.date(first_year + years, 1, 1) - start).days
    # A slow mood over the days, an AR(1) walk on a weekly step.
    mood = []
    level = 0.0
    for _ in range(days // 7 + 2):
        level = 0.995 * level + rng.gauss(0.0, 0.25)
        mood.append(level)
    per_item = [records // items + (1 if i < records % items else 0) for i in range(items)]
    with open(path, "w", newline="\n") as out:
        out.write("Item,Date,Value,N\n")
        for item, count in enumerate(per_item, start=1):
            window = rng.randint(shortest * 365, days)
            first = rng.randrange(0, days - window + 1)
            sign = -1.0 if item % 5 == 0 else 1.0
            level = rng.uniform(30.0, 70.0)
            lines = []
            for _ in range(count):
                d = first + rng.randrange(window)
                value = level + sign * 4.0 * mood[d // 7] + rng.gauss(0.0, 1.5)
                date = start + datetime.timedelta(days=d)
                lines.append(f"item{item:04d},{date.isoformat()},{value:.1f},{rng.randint(600, 1500)}\n")
            out.writelines(lines)


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    outdir = argv[1]
    names = argv[2:] or DEFAULT_SETS
    os.makedirs(outdir, exist_ok=True)
    for name in sorted(SETS):
        if name not in names:
            continue
        records, items, first_year, years, shortest, seed = SETS[name]
        write_set(os.path.join(outdir, name + ".txt"), records, items, first_year, years, shortest, seed)
    unknown = [n for n in names if n not in SETS]
    if unknown:
        sys.stderr.write("unknown set(s): " + ", ".join(unknown) + "\n")
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
