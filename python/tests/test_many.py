# SPDX-License-Identifier: GPL-3.0-or-later
"""analyze_many: the loop and the cluster give the same results; a band formed in parts is the
band formed whole."""
import pandas as pd
import pytest

import serix
import serix._many
from serix._many import band_part, merge_band
import topics_parallel
from conftest import EXAMPLES


def _same(a, b):
    assert a.log == b.log
    assert a.prn == b.prn
    assert a.band == b.band
    assert [n.text for n in a.notes] == [n.text for n in b.notes]
    pd.testing.assert_frame_equal(a.series, b.series)
    pd.testing.assert_frame_equal(a.items, b.items)


@pytest.fixture(scope="module")
def jobs():
    frames = topics_parallel.topic_frames(EXAMPLES / "approval.txt", topics=8)
    return frames


@pytest.mark.parametrize("cuts", [[0, 50], [0, 1, 20, 50], [0, 17, 34, 49, 50]])
def test_a_band_merged_from_parts_is_the_band_of_one_run(jobs, cuts):
    frame = jobs["topic 1"]
    options = {"aggregation": "monthly", "band": 50, "seed": 7, "threads": 2}
    whole = serix.analyze(frame, **options)
    assert whole.band["replicates"] == 50 and "lower" in whole.series
    parts = [band_part(frame, options, a, b) for a, b in zip(cuts, cuts[1:])]
    assert [len(p) for p in parts] == [b - a for a, b in zip(cuts, cuts[1:])]
    _same(merge_band(frame, options, parts[::-1]), whole)
    # The last part run where the band is formed.
    _same(merge_band(frame, options, parts[:-1], last=(cuts[-2], cuts[-1])), whole)


def test_parts_that_miss_a_replicate_are_refused(jobs):
    frame = jobs["topic 2"]
    options = {"band": 10}
    with pytest.raises(serix.Error, match="replicates 1 to 10"):
        merge_band(frame, options, [band_part(frame, options, 0, 9)])


def test_the_loop_keeps_the_jobs_order_and_names(jobs, example):
    names = list(jobs)[:3]
    by_name = serix.analyze_many({n: jobs[n] for n in names}, aggregation="monthly")
    assert list(by_name) == names
    in_order = serix.analyze_many([jobs[n] for n in names] + [example], aggregation="monthly")
    for n, result in zip(names, in_order):
        _same(result, by_name[n])
    _same(in_order[-1], serix.analyze(example, aggregation="monthly"))
    with pytest.raises(ValueError):
        serix.analyze_many([example], replicates_per_task=0)
    with pytest.raises(serix.Error, match="same root"):
        serix.analyze_many([example, example], output=str(example.parent / "both"))
    assert not list(example.parent.glob("both*"))


class _Threads:
    def __init__(self, threads):
        self.threads = threads

    def nthreads(self):
        return {f"worker {i}": 1 for i in range(self.threads)}


@pytest.mark.parametrize("threads, analyses, band, per_task", [
    (4, 24, 200, 200),   # many analyses: one task each, no band read and prepared again
    (4, 8, 50, 50),      # as many analyses as two tasks a thread
    (4, 3, 200, 67),     # fewer: each band in three parts
    (4, 1, 1000, 125),   # one large band over every thread, two parts each
    (1, 1, 1, 1),
])
def test_the_default_split_leaves_no_worker_idle(threads, analyses, band, per_task):
    assert serix._many._replicates_per_task(_Threads(threads), analyses, band) == per_task


def test_eight_analyses_with_bands_on_four_workers_are_the_loop(jobs, monkeypatch):
    distributed = pytest.importorskip("distributed")
    options = {"aggregation": "monthly", "band": 50, "threads": 1, "seed": 3}
    loop = serix.analyze_many(jobs, **options)
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        # 16 replicates a task: each band in four parts, the last of 2; the frames inside the tasks.
        spread = serix.analyze_many(jobs, client, replicates_per_task=16, **options)
        # The frames scattered, as large ones are, twice over: the second call's copies are sent
        # while the first call's leave the cluster.
        monkeypatch.setattr(serix._many, "_LARGE_FRAME", 0)
        again = serix.analyze_many(jobs, client, replicates_per_task=25, **options)
        whole = serix.analyze_many(jobs, client, replicates_per_task=50, **options)
        chosen = serix.analyze_many(jobs, client, **options)
        failure = client.submit(serix.analyze, jobs["topic 1"], aggregation="no such")
        with pytest.raises(serix.Error):
            failure.result()
        with pytest.raises(serix.Error, match="no such"):
            serix.analyze_many(jobs, client, replicates_per_task=25, **{**options, "aggregation": "no such"})
    assert list(spread) == list(loop) == list(again) == list(whole) and len(loop) == 8
    for name in loop:
        _same(spread[name], loop[name])
        _same(again[name], loop[name])
        _same(whole[name], loop[name])
        _same(chosen[name], loop[name])
        assert spread[name].series["lower"].notna().all()
