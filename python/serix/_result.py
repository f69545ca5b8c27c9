# SPDX-License-Identifier: GPL-3.0-or-later
"""The result of an analysis as pandas tables."""
import html
import textwrap
from dataclasses import dataclass, field
from typing import Any, Dict, List, NamedTuple, Optional, Tuple

import numpy as np
import pandas as pd


class Note(NamedTuple):
    """A finding of the run that did not stop it; kind is a stable key, text the sentence shown."""

    kind: str
    text: str
    items: List[str]

    def __str__(self) -> str:
        return self.text


_DAY_ZERO = np.datetime64("1899-12-30", "D")
# The days that datetime64[ns] holds whole (its range ends within 1677-09-21 and 2262-04-11).
_FIRST_NS_DAY = np.datetime64("1677-09-22", "D")
_LAST_NS_DAY = np.datetime64("2262-04-11", "D")


def _days(serials: Any) -> Any:
    return _DAY_ZERO + np.asarray(serials, dtype=np.int64).astype("timedelta64[D]")


def _dates_fit_ns(periods: Any, undated: Any) -> bool:
    """Whether every dated period's start and end lies in datetime64[ns]'s range: one rule per run."""
    dated = ~undated
    days = np.concatenate([_days(periods["start"])[dated], _days(periods["end"])[dated]])
    return bool(days.size == 0 or (days.min() >= _FIRST_NS_DAY and days.max() <= _LAST_NS_DAY))


def _dates(serials: Any, undated: Any, fit_ns: Any) -> Any:
    if fit_ns:
        serials = np.where(undated, 0, np.asarray(serials, dtype=np.int64))
        days = pd.to_datetime(serials, unit="D", origin=pd.Timestamp("1899-12-30"))
        return days.where(~undated)
    # Years outside pandas' range: datetime.date objects, None for a period without dates.
    return pd.Series([None if u else d.item() for d, u in zip(_days(serials), undated)], dtype=object)


def _series(native: Any) -> Any:
    periods = native["periods"]
    # A period with no day inside the range (the eccentric calendar's October to December at the
    # end) comes with its start after its end: it has no dates.
    undated = np.asarray(periods["start"]) > np.asarray(periods["end"])
    fit_ns = _dates_fit_ns(periods, undated)
    tables = []
    for s in native["series"]:
        t = pd.DataFrame({
            "dimension": s["dimension"],
            "period": np.asarray(periods["period"], dtype=np.int64),
            "label": periods["label"],
            "start": _dates(periods["start"], undated, fit_ns),
            "end": _dates(periods["end"], undated, fit_ns),
            "value": np.asarray(s["value"], dtype=np.float64),
            "items": np.asarray(s["items"], dtype=np.int64),
            "pairs": np.asarray(s["pairs"], dtype=np.int64),
        })
        if s["lower"]:
            t["lower"] = np.asarray(s["lower"], dtype=np.float64)
            t["upper"] = np.asarray(s["upper"], dtype=np.float64)
        tables.append(t)
    columns = ["dimension", "period", "label", "start", "end", "value", "items", "pairs"]
    return pd.concat(tables, ignore_index=True) if tables else pd.DataFrame(columns=columns)


def _items(native: Any, dimensions: Any) -> Any:
    rows = native["items"]
    table = {"item": [r[0] for r in rows], "periods": np.asarray([r[1] for r in rows], dtype=np.int64)}
    for d in range(dimensions):
        table[f"loading_{d + 1}"] = np.asarray([r[2][d] if d < len(r[2]) else np.nan for r in rows], dtype=np.float64)
    table["mean"] = np.asarray([r[3] for r in rows], dtype=np.float64)
    table["sd"] = np.asarray([r[4] for r in rows], dtype=np.float64)
    return pd.DataFrame(table)


def _iterations(native: Any) -> Any:
    columns = ["dimension", "iteration", "convergence", "criterion", "items", "reliability", "alpha_f", "alpha_b"]
    table = pd.DataFrame(native["iterations"], columns=columns)
    for c in ("dimension", "iteration", "items"):
        table[c] = table[c].astype(np.int64)
    return table


def _dimensions(native: Any) -> Any:
    rows = []
    for dimension, converged, iterations, figures in native["dimensions"]:
        eigen, possible, pct = figures if figures is not None else (np.nan, np.nan, np.nan)
        rows.append((dimension, converged, iterations, eigen, possible, pct))
    columns = ["dimension", "converged", "iterations", "eigen_estimate", "eigen_possible", "pct_variance"]
    return pd.DataFrame(rows, columns=columns)


@dataclass
class Result:
    """One analysis.

    series: dimension, period, label, start and end (the period's first and last day within the
    range; NaT when it has none; datetime64[ns] when every date of the run lies within pandas'
    range, 1677-09-22 to 2262-04-11, else datetime.date objects and None), value, items and pairs (the series read and the pairs compared in the period), and
    lower and upper when a band was computed. items: item, periods, loading_1 (loading_2), mean,
    sd. iterations: the iteration history. dimensions: each dimension's closing figures. notes:
    findings that did not stop the run. smoother: "exponential", "state-space" or "none". log and prn: the report and the series file as written.
    """

    series: Any  # pandas.DataFrame: Debian's pandas carries no type information
    items: Any
    iterations: Any
    dimensions: Any
    notes: List[Note]
    metric_mean: float
    metric_sd: float
    aggregation: str
    years_per_period: int
    query: str
    records_in_range: int
    log: str = field(repr=False)
    prn: str = field(repr=False)
    files: Optional[Tuple[str, str]] = None
    band: Optional[Dict[str, Any]] = None
    summary: str = field(default="", repr=False)
    smoother: str = "exponential"

    @classmethod
    def from_native(cls, native: Any) -> "Result":
        dimensions = len(native["series"])
        band = None
        if "band" in native:
            replicates, failed, seed, construction = native["band"]
            band = {"replicates": replicates, "failed": failed, "seed": seed, "construction": construction}
        return cls(
            series=_series(native),
            items=_items(native, dimensions),
            iterations=_iterations(native),
            dimensions=_dimensions(native),
            notes=[Note(kind, text, list(items)) for kind, text, items in native["notes"]],
            metric_mean=float(native["metric"][0]),
            metric_sd=float(native["metric"][1]),
            aggregation=native["aggregation"],
            years_per_period=native["years_per_period"],
            query=native["query"].strip(),
            records_in_range=native["records_in_range"],
            log=native["log"],
            prn=native["prn"],
            files=(native["log_path"], native["prn_path"]) if native["log_path"] else None,
            band=band,
            summary=native["summary"],
            smoother=native["smoother"],
        )

    def __repr__(self) -> str:
        lines = self.summary.split("\n")
        lines += [textwrap.fill(n.text, width=100, initial_indent="note: ", subsequent_indent="      ")
                  for n in self.notes]
        lines += ["series:", self.series.head().to_string(index=False)]
        return "\n".join(lines)

    def _repr_html_(self) -> str:
        """The summary, the notes and the series' first periods, for notebooks."""
        parts = [f"<pre>{html.escape(self.summary)}</pre>"]
        if self.notes:
            parts.append("<ul>" + "".join(f"<li>{html.escape(n.text)}</li>" for n in self.notes) + "</ul>")
        parts.append(self.series.head().to_html(index=False))
        return "\n".join(parts)

    def to_frame(self) -> Any:
        """The series in long form, one row per dimension and period: dimension, period, label,
        start, end, value, lower and upper (NaN without a band), items and pairs."""
        frame = self.series.copy()
        for bound in ("lower", "upper"):
            if bound not in frame:
                frame[bound] = np.nan
        columns = ["dimension", "period", "label", "start", "end", "value", "lower", "upper", "items", "pairs"]
        return frame[columns].reset_index(drop=True)

    def plot(self, ax: Any = None, band: bool = True) -> Any:
        """The series with matplotlib: one panel per dimension, the band as a ribbon when there is
        one and `band` is true, under each a strip of the items read per period. ax: an Axes (one
        dimension) or one per dimension, to draw into; the strip then shares its panel on a second
        axis. Returns the Figure."""
        from ._plot import plot_result

        return plot_result(self, ax, band)
