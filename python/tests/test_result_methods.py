# SPDX-License-Identifier: GPL-3.0-or-later
"""Result.to_frame, Result.plot and the notebook view."""
import numpy as np
import pandas as pd
import pytest

import serix


@pytest.fixture(scope="module")
def two_dimensions(tmp_path_factory):
    from conftest import EXAMPLES
    return serix.analyze(EXAMPLES / "approval.txt", aggregation="annual", dimensions=2, band=20, threads=2)


@pytest.fixture(scope="module")
def plain():
    from conftest import EXAMPLES
    return serix.analyze(EXAMPLES / "approval.txt", aggregation="quarterly")


def test_to_frame_is_the_series_in_long_form(two_dimensions, plain):
    frame = two_dimensions.to_frame()
    assert list(frame.columns) == ["dimension", "period", "label", "start", "end", "value", "lower", "upper",
                                   "items", "pairs"]
    periods = len(two_dimensions.series) // 2
    assert frame["dimension"].tolist() == [1] * periods + [2] * periods
    pd.testing.assert_series_equal(frame["value"], two_dimensions.series["value"])
    assert (frame["lower"] <= frame["upper"]).all()
    # Without a band the bounds are there, and missing.
    bare = plain.to_frame()
    assert bare[["lower", "upper"]].isna().all().all() and len(bare) == len(plain.series)
    # A copy: changing it leaves the result as it was.
    bare.loc[0, "value"] = np.nan
    assert not plain.series["value"].isna().any()


def test_plot_draws_one_panel_and_strip_per_dimension_with_the_band_as_a_ribbon(two_dimensions, plain):
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    from matplotlib.collections import PolyCollection

    figure = two_dimensions.plot()
    axes = figure.get_axes()
    assert len(axes) == 4
    for d, (series_ax, strip_ax) in enumerate(zip(axes[0::2], axes[1::2]), start=1):
        assert series_ax.get_ylabel() == f"dimension {d}" and strip_ax.get_ylabel() == "items"
        assert any(isinstance(c, PolyCollection) for c in series_ax.collections)
        line = series_ax.get_lines()[0]
        np.testing.assert_allclose(line.get_ydata(), two_dimensions.series.query("dimension == @d")["value"])
        assert len(strip_ax.patches) == len(two_dimensions.series) // 2
    assert axes[-1].get_xlabel() == "date"
    no_band = two_dimensions.plot(band=False)
    assert not any(isinstance(c, PolyCollection) for a in no_band.get_axes() for c in a.collections)

    import matplotlib.pyplot as plt
    _, mine = plt.subplots()
    assert plain.plot(ax=mine) is mine.figure
    assert len(mine.get_lines()) == 1 and not mine.collections
    with pytest.raises(ValueError, match="one per dimension"):
        two_dimensions.plot(ax=mine)
    plt.close("all")


def test_the_notebook_view_shows_the_summary_notes_and_series_escaped(plain):
    page = plain._repr_html_()
    assert page.startswith("<pre>") and "<table" in page
    assert plain.summary.split("\n")[0].replace("&", "&amp;").replace("<", "&lt;") in page
    noted = serix.Result(**{**plain.__dict__, "notes": [serix.Note("k", "a <b> & c", [])]})
    assert "<li>a &lt;b&gt; &amp; c</li>" in noted._repr_html_()
