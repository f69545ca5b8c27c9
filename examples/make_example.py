#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes examples/approval.txt: survey marginals of 36 items over four decades.

Two hidden moods drive the items: a slow one that most items follow (some of them inversely)
and a faster one that a few items follow as well. Each item is asked for a stretch of years, a
few times a year, by polls of 600 to 1500 respondents; the value is the percentage that gave the
item's answer, with sampling noise. The output is deterministic (fixed seed).
"""
import math
import random
from datetime import date, timedelta
from pathlib import Path

SEED = 20261222
FIRST_YEAR, LAST_YEAR = 1970, 2009
ITEMS = 36


def moods(rng):
    """Monthly values of the two moods, as random walks pulled back towards 0."""
    months = (LAST_YEAR - FIRST_YEAR + 1) * 12
    slow, fast = [0.0], [0.0]
    for _ in range(months - 1):
        slow.append(0.97 * slow[-1] + rng.gauss(0, 0.35))
        fast.append(0.80 * fast[-1] + rng.gauss(0, 0.60))
    return slow, fast


def main():
    rng = random.Random(SEED)
    slow, fast = moods(rng)
    lines = ["Item,Date,Value,N"]
    for k in range(1, ITEMS + 1):
        name = f"item{k:02d}"
        direction = -1.0 if k % 5 == 0 else 1.0
        slow_weight = direction * rng.uniform(2.0, 5.0)
        fast_weight = rng.uniform(1.0, 3.0) if k % 4 == 0 else rng.uniform(-0.3, 0.3)
        level = rng.uniform(35.0, 65.0)
        start = rng.randint(FIRST_YEAR, LAST_YEAR - 8)
        length = rng.randint(8, 25)
        end = min(LAST_YEAR, start + length)
        per_year = rng.randint(2, 6)
        for year in range(start, end + 1):
            for _ in range(per_year):
                day = date(year, 1, 1) + timedelta(days=rng.randint(0, 364))
                month_index = (year - FIRST_YEAR) * 12 + day.month - 1
                truth = level + slow_weight * slow[month_index] + fast_weight * fast[month_index]
                truth = min(95.0, max(5.0, truth))
                cases = rng.randint(600, 1500)
                noise = rng.gauss(0, math.sqrt(truth * (100 - truth) / cases))
                value = round(min(99.0, max(1.0, truth + noise)), 1)
                lines.append(f"{name},{day.isoformat()},{value},{cases}")
    out = Path(__file__).with_name("approval.txt")
    out.write_text("\n".join(lines) + "\n", encoding="ascii")
    print(f"wrote {out} ({len(lines) - 1} records)")


if __name__ == "__main__":
    main()
