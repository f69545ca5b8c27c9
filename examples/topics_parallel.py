#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""One monthly series per topic of the example survey, the topics estimated in parallel.

The example (approval.txt) has no topic column; this script gives each item one of three topics
(item01 topic 1, item02 topic 2, item03 topic 3, item04 topic 1, ...), sends the data frame to
the workers of a Dask cluster on this machine once, and asks each worker for the analysis of one
topic (the case selection "topic=K"). Each analysis is the same as a run of its own: the library
draws its random numbers per call, so the result does not depend on which worker ran it.

    PYTHONPATH=build/release/python /usr/bin/python3 examples/topics_parallel.py --workers 2
"""
import argparse
from pathlib import Path

import pandas as pd

import serix

TOPICS = 3
EXAMPLE = Path(__file__).resolve().parent / "approval.txt"


def topic_frame(path=EXAMPLE):
    """The example's records with a topic column of their own."""
    frame = pd.read_csv(path)
    frame["topic"] = (frame["Item"].str[4:].astype(int) - 1) % TOPICS + 1
    return frame


def estimate(frame, topic, aggregation="monthly"):
    """The analysis of one topic's items."""
    return serix.analyze(frame, aggregation=aggregation, query=f"topic={topic}")


def estimate_topics(frame, workers=2, aggregation="monthly"):
    """Every topic's analysis, one task per topic on a local cluster of `workers` processes."""
    from distributed import Client, LocalCluster

    topics = sorted(frame["topic"].unique())
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        shared = client.scatter(frame, broadcast=True)
        futures = {t: client.submit(estimate, shared, int(t), aggregation, pure=False) for t in topics}
        return {t: f.result() for t, f in futures.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workers", type=int, default=2)
    parser.add_argument("--aggregation", default="monthly")
    args = parser.parse_args()
    results = estimate_topics(topic_frame(), args.workers, args.aggregation)
    for topic, result in results.items():
        series = result.series
        print(f"topic {topic}: {len(result.items)} items, {len(series)} periods, "
              f"series from {series['value'].min():.1f} to {series['value'].max():.1f}, "
              f"metric mean {result.metric_mean:.2f}")
        print(series[["label", "value", "items", "pairs"]].tail(3).to_string(index=False))


if __name__ == "__main__":
    main()
