# SPDX-License-Identifier: GPL-3.0-or-later
"""The numbers of a .log and .Prn, checked against the values of a result as the report formats them."""
from decimal import ROUND_HALF_UP, Decimal

import numpy as np
import pandas as pd


def rounded(value, decimals):
    """The value rounded as the report rounds it: on its exact binary value, halves away from zero."""
    return Decimal(float(value)).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)


def same(text, value, decimals):
    """The report's text of a number is the value rounded to the pattern's decimals."""
    return Decimal(text) == rounded(value, decimals)


def report_lines(text):
    return text.split("\r\n")


def check_prn(prn, result):
    """Every line of the series file: the period's label fields, value, items and pairs."""
    lines = [l for l in report_lines(prn) if l]
    series = result.series
    assert len(lines) == len(series)
    for line, row in zip(lines, series.itertuples()):
        fields = line.split("\t")
        label = fields[:-3]
        if result.aggregation in ("monthly", "quarterly"):
            year, sub = row.label.split(".")
            assert label == [year, str(int(sub))], line
        elif result.aggregation == "weekly":
            year, week = row.label.split("-W")
            assert label == [year, str(int(week))], line
            start = pd.Timestamp(row.start)
            assert start.isocalendar()[:2] == (int(year), int(week)) and start.dayofweek == 0, (line, row.start)
        elif result.aggregation == "annual":
            assert label == [row.label], line
        assert same(fields[-3], row.value, 3), (line, row.value)
        assert int(fields[-2]) == row.items and int(fields[-1]) == row.pairs, line


def check_log(log, result):
    """The iteration lines, the loadings table, the dimension figures and the metric of the report."""
    lines = report_lines(log)
    iterations = [l.split() for l in lines if len(l) == 58 and l[:4].strip().isdigit()]
    assert len(iterations) == len(result.iterations) > 0
    for fields, row in zip(iterations, result.iterations.itertuples()):
        assert int(fields[0]) == row.iteration and int(fields[3]) == row.items
        for text, value, decimals in zip([fields[1], fields[2], fields[4], fields[5], fields[6]],
                                         [row.convergence, row.criterion, row.reliability, row.alpha_f, row.alpha_b],
                                         [4, 3, 3, 3, 3]):
            assert same(text, value, decimals), (fields, row)

    start = lines.index("Loadings and descriptive variable information") + 5
    for k, row in enumerate(result.items.itertuples()):
        fields = lines[start + k].split()
        assert fields[1] == row.item and int(fields[2]) == row.periods
        assert same(fields[3], row.loading_1, 3)
        if "loading_2" in result.items:
            assert same(fields[4], row.loading_2, 3)
        assert same(fields[5], row.mean, 3) and same(fields[6], row.sd, 3)

    eigen = [l.split() for l in lines if l.startswith("Eigen Estimate ")]
    percent = [l.split()[-1] for l in lines if l.startswith("  Pct Variance Explained: ")]
    figures = result.dimensions.dropna()
    assert len(eigen) == len(figures) == len(percent)
    for fields, pct, row in zip(eigen, percent, figures.itertuples()):
        assert same(fields[2], row.eigen_estimate, 2) and same(fields[5], row.eigen_possible, 2)
        assert same(pct, np.float32(100) * np.float32(row.pct_variance), 2)

    metric = next(l for l in lines if l.startswith("Weighted Average Metric: ")).split()
    assert same(metric[4], result.metric_mean, 2) and same(metric[7], result.metric_sd, 2)
