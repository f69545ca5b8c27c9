#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Accuracy of the smoothers and calibration of the band on survey sets with a known latent series.

For each kind of set (sparse, sparse with drifting items or medium, slowly or fast moving, annual or
quarterly) it makes fresh
sets, runs Serix with the exponential smoothing, without smoothing and with the state-space
smoother, and statsmodels' DynamicFactorMQ (EM and a Kalman smoother, one factor of order 1) on
the same sets, and prints the mean correlation of each estimate with the truth. On the same sets
it computes the band (the centred construction with the exponential and the state-space smoother,
and the earlier resampled band) and prints its coverage of the truth, its width against the earlier
band's and its centring (mean |estimate - band midpoint| / half-width). Then the same figures for
the bundled example. statsmodels is needed by this study only, never by the build or the tests.

    PYTHONPATH=build/rel/python /usr/bin/python3 tools/smoother_study.py [--sets 50] [--factor-sets 20]
        [--replicates 100] [--processes 8] [--first-set 1]

Every set is drawn from its own seed (kind and number), so a run repeats its figures exactly
(--first-set picks the numbers, so sets not seen before are one option away); a
drifting sparse set shares its seed with the sparse set of the same number.
"""
import argparse
import itertools
import multiprocessing
import os
import sys
import time
import warnings

import numpy as np
import pandas as pd

import serix

KINDS = [(density, speed, aggregation) for density in ("sparse", "sparse drifting", "medium")
         for speed in ("slow", "fast") for aggregation in ("annual", "quarterly")]

SEED_KINDS = [(density, speed, aggregation) for density in ("sparse", "medium") for speed in ("slow", "fast")
              for aggregation in ("annual", "quarterly")]

FIRST_YEAR = 1981


def design(density, aggregation):
    """periods, items, readings per item (low, high), the stretch an item's readings lie in, and the
    weight of each item's own movement beside the latent series: a sparse item moves with the latent
    series alone, its readings differing from it by their sampling error; a drifting sparse item also
    has its own AR(1) movement, as a medium item has."""
    periods = 30 if aggregation == "annual" else 60
    if density.startswith("sparse"):
        return periods, 20, (3, 6), 2 * periods // 3, 1.0 if density == "sparse drifting" else 0.0
    return periods, 30, (6, 14), periods, 1.0


def make_set(kind, number):
    density, speed, aggregation = kind
    # A drifting sparse set is drawn from the same seed as the sparse set of its number: the two
    # differ only by the items' own movement.
    rng = np.random.default_rng([SEED_KINDS.index((density.split()[0], speed, aggregation)), number, 2027])
    periods, items, (low, high), stretch, drift = design(density, aggregation)
    phi = 0.95 if speed == "slow" else 0.3
    x = np.zeros(periods)
    x[0] = rng.normal() / np.sqrt(1 - phi * phi)
    for t in range(1, periods):
        x[t] = phi * x[t - 1] + rng.normal()
    truth = (x - x.mean()) / x.std()
    rows = []
    read = np.zeros(periods, dtype=int)
    for i in range(items):
        loading = rng.uniform(0.6, 0.95) * (-1 if rng.random() < 0.2 else 1)
        base = rng.uniform(30, 70)
        scale = rng.uniform(4, 10)
        own = np.zeros(periods)
        for t in range(periods):
            own[t] = (0.5 * own[t - 1] if t else 0) + rng.normal() * np.sqrt(0.75)
        share = np.clip(base + scale * (loading * truth + drift * np.sqrt(1 - loading ** 2) * own), 2, 98)
        count = int(rng.integers(low, high + 1))
        start = int(rng.integers(0, periods - stretch + 1))
        chosen = np.sort(rng.choice(np.arange(start, start + stretch), size=min(count, stretch), replace=False))
        for t in chosen:
            n = int(rng.integers(600, 1500))
            value = 100.0 * rng.binomial(n, share[t] / 100.0) / n
            rows.append((f"item{i + 1:02d}", period_date(t, aggregation), round(value, 1), n))
            read[t] += 1
    frame = pd.DataFrame(rows, columns=["Item", "Date", "Value", "N"])
    return frame, truth, read


def period_date(t, aggregation):
    if aggregation == "annual":
        return f"{FIRST_YEAR + t}-06-15"
    year, quarter = divmod(t, 4)
    return f"{FIRST_YEAR + year}-{3 * quarter + 2:02d}-15"


def range_of(periods, aggregation):
    if aggregation == "annual":
        return FIRST_YEAR, FIRST_YEAR + periods - 1
    last = periods - 1
    return f"{FIRST_YEAR}-1", f"{FIRST_YEAR + last // 4}-{last % 4 + 1}"


def r_with(estimate, truth):
    e = np.asarray(estimate, dtype=float)
    if not np.isfinite(e).all() or e.std() == 0:
        return 0.0
    return abs(float(np.corrcoef(e, truth)[0, 1]))


def on_metric(truth, estimate):
    """The truth on the estimate's metric: reflected when they correlate negatively, then the
    estimate's mean and deviation, as the band puts each replicate there."""
    e = np.asarray(estimate, dtype=float)
    sign = -1.0 if np.corrcoef(e, truth)[0, 1] < 0 else 1.0
    return e.mean() + sign * (truth - truth.mean()) / truth.std() * e.std()


def band_figures(result, truth):
    s = result.series[result.series["dimension"] == 1]
    value, lower, upper = (s[c].to_numpy(dtype=float) for c in ("value", "lower", "upper"))
    target = on_metric(truth, value)
    half = (upper - lower) / 2
    centring = np.mean(np.abs(value - (upper + lower) / 2) / np.where(half > 0, half, np.nan))
    items = s["items"].to_numpy()
    rank = pd.Series(upper - lower).corr(pd.Series(items), method="spearman")
    return {"coverage": float(np.mean((lower <= target) & (target <= upper))), "width": float(np.mean(upper - lower)),
            "centring": float(centring), "rank": float(rank) if np.isfinite(rank) else 0.0}


def factor_model(frame, truth, aggregation, periods):
    from statsmodels.tsa.statespace.dynamic_factor_mq import DynamicFactorMQ
    panel = frame.assign(period=[period_index(d, aggregation) for d in frame["Date"]])
    panel = panel.pivot_table(index="period", columns="Item", values="Value", aggfunc="mean")
    panel = panel.reindex(range(periods))
    # As Serix drops them: items read in fewer than two periods or without spread.
    panel = panel.loc[:, (panel.count() >= 2) & (panel.std() > 0)]
    panel.index = pd.period_range(f"{FIRST_YEAR}", periods=periods, freq="A" if aggregation == "annual" else "Q")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        try:
            model = DynamicFactorMQ(panel, factors=1, factor_orders=1, idiosyncratic_ar1=False, standardize=True)
            fit = model.fit(disp=False, maxiter=200)
        except (ValueError, np.linalg.LinAlgError):
            return np.nan  # counted as a failure of the factor model in the table
    factor = np.asarray(fit.factors.smoothed).reshape(periods, -1)[:, 0]
    return r_with(factor, truth)


def period_index(date, aggregation):
    year, month = int(date[:4]), int(date[5:7])
    return year - FIRST_YEAR if aggregation == "annual" else 4 * (year - FIRST_YEAR) + (month - 1) // 3


def study_set(task):
    warnings.simplefilter("ignore")  # correlations of a flat estimate say "not a number" and count as 0
    kind, number, replicates, with_factor, accuracy_only = task
    density, speed, aggregation = kind
    frame, truth, read = make_set(kind, number)
    periods = len(truth)
    begin, end = range_of(periods, aggregation)
    common = dict(aggregation=aggregation, begin=begin, end=end, name="Item", date="Date", value="Value", cases="N")
    out = {"kind": kind, "set": number}
    results = {}
    for smoother in ("exponential", "none", "state-space"):
        results[smoother] = serix.analyze(frame, smoother=smoother, **common)
        value = results[smoother].series.query("dimension == 1")["value"].to_numpy()
        out[f"r_{smoother}"] = r_with(value, truth)
    out["r_factor"] = factor_model(frame, truth, aggregation, periods) if with_factor else np.nan
    if accuracy_only:
        return out
    for label, smoother, construction in (("today", "exponential", "resampled"), ("centred", "exponential", "centred"),
                                          ("centred_ss", "state-space", "centred")):
        band = serix.analyze(frame, smoother=smoother, band=replicates, seed=number, threads=1,
                             band_construction=construction, **common)
        for key, v in band_figures(band, truth).items():
            out[f"{label}_{key}"] = v
    return out


def kind_name(kind):
    return " ".join(kind)


def table(rows, columns, header):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(lines)


def example_figures(path, replicates, processes):
    """The bundled example as the README's band picture shows it: monthly, two dimensions."""
    rows = []
    for label, smoother, construction in (("today's band", "exponential", "resampled"),
                                          ("centred band", "exponential", "centred"),
                                          ("centred band, state-space", "state-space", "centred")):
        r = serix.analyze(path, aggregation="monthly", dimensions=2, smoother=smoother, band=replicates, seed=1,
                          threads=processes, band_construction=construction)
        for d in (1, 2):
            s = r.series[r.series["dimension"] == d]
            value, lower, upper = (s[c].to_numpy(dtype=float) for c in ("value", "lower", "upper"))
            half = (upper - lower) / 2
            centring = np.mean(np.abs(value - (upper + lower) / 2) / half)
            at = s[s["label"] == "1996.03"]
            point = (f"{at['value'].iloc[0]:.2f} in {at['lower'].iloc[0]:.2f} to {at['upper'].iloc[0]:.2f}"
                     if len(at) else "-")
            rank = pd.Series(upper - lower).corr(pd.Series(s["items"].to_numpy()), method="spearman")
            rows.append((label, d, f"{centring:.2f}", f"{np.mean(upper - lower):.2f}", f"{rank:+.2f}", point))
    return table(rows, None, ["band", "dimension", "centring", "mean width", "rank(width, items)", "1996.03"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sets", type=int, default=50, help="fresh sets per kind (default 50)")
    parser.add_argument("--first-set", type=int, default=1,
                        help="the number of each kind's first set (default 1): another range gives sets not "
                             "seen before, to measure on sets nothing was tuned on")
    parser.add_argument("--factor-sets", type=int, default=20,
                        help="of these, the sets the factor model is fitted on (default 20)")
    parser.add_argument("--replicates", type=int, default=100, help="band replicates (default 100)")
    parser.add_argument("--processes", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--example", default=os.path.join(os.path.dirname(__file__), "..", "examples", "approval.txt"))
    parser.add_argument("--accuracy-only", action="store_true", help="the accuracy table alone: no band, no example")
    parser.add_argument("--kinds", default="",
                        help="only the kinds whose name contains one of these comma-separated parts (default all)")
    args = parser.parse_args()
    started = time.time()
    wanted = [part.strip() for part in args.kinds.split(",") if part.strip()]
    kinds = [k for k in KINDS if not wanted or any(part in kind_name(k) for part in wanted)]
    tasks = [(kind, n, args.replicates, n < args.first_set + args.factor_sets, args.accuracy_only) for kind in kinds
             for n in range(args.first_set, args.first_set + args.sets)]
    with multiprocessing.Pool(args.processes) as pool:
        found = pd.DataFrame(pool.map(study_set, tasks, chunksize=1))
    found["name"] = [kind_name(k) for k in found["kind"]]

    accuracy, band = [], []
    for kind in kinds:
        f = found[found["name"] == kind_name(kind)]
        g = f[f["r_factor"].notna()]
        accuracy.append((kind_name(kind), len(g), f"{g['r_exponential'].mean():.3f}", f"{g['r_none'].mean():.3f}",
                         f"{g['r_state-space'].mean():.3f}", f"{g['r_factor'].mean():.3f}",
                         f"{(g['r_state-space'] - g['r_factor']).mean():+.3f}", len(f),
                         f"{f['r_exponential'].mean():.3f}", f"{f['r_none'].mean():.3f}",
                         f"{f['r_state-space'].mean():.3f}",
                         f"{(f['r_state-space'] >= f['r_exponential'] - 0.05).mean() * 100:.0f}%"))
        if args.accuracy_only:
            continue
        band.append((kind_name(kind), len(f), f"{f['today_coverage'].mean() * 100:.1f}%",
                     f"{f['centred_coverage'].mean() * 100:.1f}%", f"{f['centred_ss_coverage'].mean() * 100:.1f}%",
                     f"{(f['centred_width'] / f['today_width']).mean():.2f}",
                     f"{(f['centred_ss_width'] / f['today_width']).mean():.2f}",
                     f"{f['today_centring'].mean():.2f}", f"{f['centred_centring'].mean():.2f}",
                     f"{f['centred_ss_centring'].mean():.2f}", f"{f['today_rank'].mean():+.2f}",
                     f"{f['centred_rank'].mean():+.2f}", f"{f['centred_ss_rank'].mean():+.2f}"))
    print(f"Accuracy: mean r with the truth on the sets the factor model was fitted on, then over all "
          f"{args.sets} sets per kind, and there the share of sets where the state-space smoother is not worse "
          f"than the exponential smoothing by more than 0.05\n")
    print(table(accuracy, None, ["sets", "n", "exponential", "none", "state-space", "factor model",
                                 "state-space - factor", "all n", "exponential, all", "none, all",
                                 "state-space, all", "ss >= exp - 0.05"]))
    if args.accuracy_only:
        print(f"\n{len(tasks)} sets in {time.time() - started:.0f} s with {args.processes} processes")
        return 0
    print(f"\nBand at nominal 90 %, B = {args.replicates}: coverage of the truth, width against today's band, "
          f"centring (mean |estimate - midpoint| / half-width), rank correlation of width with items read\n")
    print(table(band, None, ["sets", "n", "today", "centred", "centred, state-space", "width", "width, state-space",
                             "centring today", "centring centred", "centring, state-space", "rank today",
                             "rank centred", "rank, state-space"]))
    if args.example:  # --example '' leaves it out
        print("\nThe bundled example (monthly, two dimensions, B = 200)\n")
        print(example_figures(os.path.abspath(args.example), 200, args.processes))
    print(f"\n{len(tasks)} sets in {time.time() - started:.0f} s with {args.processes} processes")


if __name__ == "__main__":
    sys.exit(main())
