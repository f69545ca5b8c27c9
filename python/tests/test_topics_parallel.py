# SPDX-License-Identifier: GPL-3.0-or-later
"""The parallel example: each topic's analysis on a two-worker cluster is that topic's single run."""
import pandas as pd

import serix
import topics_parallel
from conftest import EXAMPLES


def test_two_workers_give_every_topic_its_single_run():
    frame = topics_parallel.topic_frame(EXAMPLES / "approval.txt")
    results = topics_parallel.estimate_topics(frame, workers=2)
    assert sorted(results) == [1, 2, 3]
    for topic, result in results.items():
        here = topics_parallel.estimate(frame, topic)
        assert result.log == here.log
        assert result.prn == here.prn
        pd.testing.assert_frame_equal(result.series, here.series)
        pd.testing.assert_frame_equal(result.items, here.items)
        # The selection keeps exactly the topic's records: the same series as those records alone.
        alone = serix.analyze(frame[frame["topic"] == topic], aggregation="monthly")
        assert result.prn == alone.prn
        assert set(result.items["item"]) == set(frame.loc[frame["topic"] == topic, "Item"])
