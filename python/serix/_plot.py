# SPDX-License-Identifier: GPL-3.0-or-later
"""Result.plot: matplotlib, imported only here, so that serix runs without it."""
from typing import Any, List

import numpy as np


def _positions(frame: Any) -> Any:
    """Each period's middle day where every period has dates, else the period numbers."""
    if frame["start"].notna().all():
        return frame["start"] + (frame["end"] - frame["start"]) / 2
    return frame["period"].to_numpy()


def _axes_for(result: Any, ax: Any, dimensions: int) -> List[Any]:
    """[(series axes, strip axes)] per dimension, made or taken from `ax`."""
    import matplotlib.pyplot as plt

    if ax is None:
        figure, grid = plt.subplots(2 * dimensions, 1, sharex=True, squeeze=False,
                                    figsize=(8, 3.2 * dimensions),
                                    gridspec_kw={"height_ratios": [3, 1] * dimensions})
        cells = grid[:, 0]
        return [(cells[2 * d], cells[2 * d + 1]) for d in range(dimensions)]
    given = list(np.ravel(ax)) if isinstance(ax, (list, tuple, np.ndarray)) else [ax]
    if len(given) != dimensions:
        raise ValueError(f"ax holds {len(given)} axes for {dimensions} dimension(s): give one per dimension")
    return [(a, a.twinx()) for a in given]


def plot_result(result: Any, ax: Any, band: bool) -> Any:
    frame = result.to_frame()
    dimensions = sorted(frame["dimension"].unique())
    panels = _axes_for(result, ax, len(dimensions))
    dated = frame["start"].notna().all()
    for (series_ax, strip_ax), dimension in zip(panels, dimensions):
        rows = frame[frame["dimension"] == dimension]
        x = _positions(rows)
        if band and rows["lower"].notna().any():
            series_ax.fill_between(x, rows["lower"], rows["upper"], alpha=0.25, linewidth=0,
                                   label="band (5th to 95th percentile)")
        series_ax.plot(x, rows["value"], linewidth=1.5, label="series")
        series_ax.set_ylabel(f"dimension {dimension}")
        series_ax.set_title(f"Dimension {dimension} ({result.aggregation})")
        if band and rows["lower"].notna().any():
            series_ax.legend(loc="best", fontsize="small")
        width = 0.8 if not dated else (rows["end"] - rows["start"]).dt.days.clip(lower=1) * 0.8
        strip_ax.bar(x, rows["items"], width=width, alpha=0.5, color="grey")
        strip_ax.set_ylabel("items")
        strip_ax.set_xlabel("date" if dated else "period")
    return panels[0][0].figure
