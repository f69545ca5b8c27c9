#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Many topics, each with a band, as tasks of a Dask cluster: work worth distributing.

The example survey (approval.txt) has 36 items. This script makes 24 topics of 12 items each
(topic k, from 0, takes 12 consecutive items from the (1.5 k)th on, rounded down and counting
round from item36 to item01, so that together they cover every item) and estimates each with
a band of 200 replicates. serix.analyze_many runs one task per analysis; with fewer analyses than
twice the workers' threads it splits each band into tasks of its replicates, merged with the
percentiles in one last task per topic. The results are those of a plain loop to the last bit,
whatever worker ran what.

A single analysis takes milliseconds, a cluster's start-up seconds: distribute many analyses with
bands, not a few plain ones. On one machine the band's own threads (threads=0) already use every
core; a cluster pays off when it spans machines. Point it at a running scheduler with
--scheduler tcp://host:8786 (Client("tcp://host:8786")); without it a LocalCluster of --workers
single-threaded processes is started here. Dask's workers sample their running tasks' stacks for
the dashboard's profile, at a cost of about 5% here: the LocalCluster's workers do not, and those
of a real cluster need not (DASK_DISTRIBUTED__WORKER__PROFILE__ENABLED=False where they start).

    PYTHONPATH=build/release/python /usr/bin/python3 examples/topics_parallel.py --workers 4
"""
import argparse
from pathlib import Path

import pandas as pd

import serix

TOPICS = 24
ITEMS_PER_TOPIC = 12
EXAMPLE = Path(__file__).resolve().parent / "approval.txt"


def topic_frames(path=EXAMPLE, topics=TOPICS):
    """Each topic's records: {"topic K": data frame}."""
    frame = pd.read_csv(path)
    items = sorted(frame["Item"].unique())
    jobs = {}
    for k in range(topics):
        first = k * len(items) // topics
        chosen = {items[(first + i) % len(items)] for i in range(ITEMS_PER_TOPIC)}
        jobs[f"topic {k + 1}"] = frame[frame["Item"].isin(chosen)].reset_index(drop=True)
    return jobs


def local_cluster(workers):
    """A LocalCluster of single-threaded worker processes on this machine, without the dashboard and
    without the workers' statistical profiler: it samples each running task's stack a hundred times
    a second, which here costs about 5% of the analyses' time."""
    import dask
    from distributed import LocalCluster

    # Read by each worker as it starts.
    with dask.config.set({"distributed.worker.profile.enabled": False}):
        return LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None)


def estimate_topics(jobs, client=None, band=200, aggregation="monthly"):
    """Every topic's analysis with its band; on the cluster of `client` when one is given."""
    # One thread per analysis: the cluster's workers are the parallelism.
    return serix.analyze_many(jobs, client, aggregation=aggregation, band=band, threads=1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--scheduler", help="address of a running Dask scheduler (tcp://host:8786)")
    parser.add_argument("--band", type=int, default=200)
    args = parser.parse_args()
    from distributed import Client

    jobs = topic_frames()
    if args.scheduler:
        with Client(args.scheduler) as client:
            results = estimate_topics(jobs, client, args.band)
    else:
        with local_cluster(args.workers) as cluster, Client(cluster) as client:
            results = estimate_topics(jobs, client, args.band)
    for topic, result in results.items():
        series = result.series
        widest = (series["upper"] - series["lower"]).max()
        print(f"{topic}: {len(result.items)} items, {len(series)} periods, series from "
              f"{series['value'].min():.1f} to {series['value'].max():.1f}, widest band {widest:.1f}")


# The guard keeps the cluster's worker processes, which import this file, from starting clusters
# of their own.
if __name__ == "__main__":
    main()
