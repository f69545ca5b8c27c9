# SPDX-License-Identifier: GPL-3.0-or-later
"""The parallel example: each topic's analysis on the cluster is that topic's single run."""
import pandas as pd
import pytest

import serix
import topics_parallel
from conftest import EXAMPLES


def test_the_topics_are_overlapping_sets_of_twelve_items():
    jobs = topics_parallel.topic_frames(EXAMPLES / "approval.txt")
    assert len(jobs) == topics_parallel.TOPICS
    items = [set(frame["Item"]) for frame in jobs.values()]
    assert all(len(i) == topics_parallel.ITEMS_PER_TOPIC for i in items)
    assert all(len(a & b) >= topics_parallel.ITEMS_PER_TOPIC - 2 for a, b in zip(items, items[1:]))
    assert set().union(*items) == set(pd.read_csv(EXAMPLES / "approval.txt")["Item"])


def _profiling():
    import dask
    return dask.config.get("distributed.worker.profile.enabled")


def test_two_workers_give_every_topic_its_single_run():
    distributed = pytest.importorskip("distributed")
    jobs = dict(list(topics_parallel.topic_frames(EXAMPLES / "approval.txt").items())[:3])
    with topics_parallel.local_cluster(2) as cluster, distributed.Client(cluster) as client:
        results = topics_parallel.estimate_topics(jobs, client, band=20)
        # The example's workers run without the statistical profiler.
        profiling = client.run(_profiling)
    assert list(profiling.values()) == [False, False]
    assert list(results) == list(jobs)
    for topic, result in results.items():
        here = serix.analyze(jobs[topic], aggregation="monthly", band=20)
        assert result.log == here.log
        assert result.prn == here.prn
        pd.testing.assert_frame_equal(result.series, here.series)
        assert set(result.items["item"]) == set(jobs[topic]["Item"])
