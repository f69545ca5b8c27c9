#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Weekly against monthly periods on generated daily data with a known latent series.

Each set: a latent series per day over two years (an AR(1) with 0.97 per day, so that it moves
within a month), 30 items that read it with their own loading, level and noise, about 20,000
readings on random days. serix-batch runs it weekly and monthly; each series is correlated with
the truth's mean over the same weeks (ISO weeks by Python's date.isocalendar(), independent of
the program's week arithmetic) or months. Not run by CI; prints one line per set and the mean.

    python3 tools/weekly_study.py [path/to/serix-batch] [sets] [--no-smoothing]
                                  (defaults build/rel/serix-batch, 5, smoothing on)
"""
import datetime
import os
import random
import statistics
import subprocess
import sys
import tempfile

FIRST = datetime.date(2015, 1, 5)  # a Monday, so the range is whole weeks
DAYS = 728                          # 104 weeks
ITEMS = 30
READINGS = 20000


def generate(seed):
    rng = random.Random(seed)
    latent = [0.0] * DAYS
    for t in range(1, DAYS):
        latent[t] = 0.97 * latent[t - 1] + rng.gauss(0.0, 0.6)
    loading = [rng.uniform(1.0, 4.0) * rng.choice([1, 1, 1, -1]) for _ in range(ITEMS)]
    level = [rng.uniform(30.0, 70.0) for _ in range(ITEMS)]
    noise = [rng.uniform(1.0, 3.0) for _ in range(ITEMS)]
    rows = []
    for _ in range(READINGS):
        i = rng.randrange(ITEMS)
        t = rng.randrange(DAYS)
        value = level[i] + loading[i] * latent[t] + rng.gauss(0.0, noise[i])
        rows.append((f"item{i + 1:02d}", FIRST + datetime.timedelta(days=t), value, rng.randrange(500, 1500)))
    return latent, rows


def truth_means(latent, key, days_in):
    """The truth's mean over each period that lies wholly inside the range (a month cut by the
    range's ends would compare a few days' truth with a thinly read estimate)."""
    groups = {}
    for t in range(DAYS):
        day = FIRST + datetime.timedelta(days=t)
        groups.setdefault(key(day), []).append((day, latent[t]))
    return {k: statistics.fmean(x for _, x in v) for k, v in groups.items() if len(v) == days_in(v[0][0])}


def run(batch, path, aggregation, flags):
    subprocess.run([batch, "--aggregation", aggregation, "--quiet", *flags, path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    series = {}
    with open(os.path.splitext(path)[0] + ".Prn", newline="") as f:
        for line in f.read().split("\r\n"):
            if line:
                fields = line.split("\t")
                series[(int(fields[0]), int(fields[1]))] = float(fields[2])
    return series


def correlation(series, truth):
    keys = sorted(set(series) & set(truth))
    return statistics.correlation([series[k] for k in keys], [truth[k] for k in keys]), len(keys)


def main():
    flags = [a for a in sys.argv[1:] if a == "--no-smoothing"]
    args = [a for a in sys.argv[1:] if a != "--no-smoothing"]
    batch = args[0] if len(args) > 0 else "build/rel/serix-batch"
    sets = int(args[1]) if len(args) > 1 else 5
    weekly_truth_key = lambda d: tuple(d.isocalendar()[:2])
    monthly_truth_key = lambda d: (d.year, d.month)
    week_days = lambda d: 7
    month_days = lambda d: ((d.replace(day=28) + datetime.timedelta(days=4)).replace(day=1) - datetime.timedelta(days=1)).day
    ratios = []
    print("set  readings  weeks  r(weekly)  months  r(monthly)  ratio")
    with tempfile.TemporaryDirectory() as dir:
        for seed in range(1, sets + 1):
            latent, rows = generate(seed)
            path = os.path.join(dir, "study.txt")
            with open(path, "w") as f:
                f.write("Item,Date,Value,N\n")
                for name, day, value, n in rows:
                    f.write(f"{name},{day.isoformat()},{value:.2f},{n}\n")
            rw, weeks = correlation(run(batch, path, "weekly", flags), truth_means(latent, weekly_truth_key, week_days))
            rm, months = correlation(run(batch, path, "monthly", flags), truth_means(latent, monthly_truth_key, month_days))
            # The series' sign follows the items' loadings: compare strengths.
            ratio = abs(rw) / abs(rm)
            ratios.append(ratio)
            print(f"{seed:3d}  {len(rows):8d}  {weeks:5d}  {rw:9.4f}  {months:6d}  {rm:10.4f}  {ratio:5.3f}")
    print(f"mean ratio {statistics.fmean(ratios):.3f}, least {min(ratios):.3f} (needed: at least 0.95)")


if __name__ == "__main__":
    main()
