#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The cluster pattern against the plain loop: 24 topics of the example survey, each with a band of
200 replicates and threads=1, once in a loop here and once by serix.analyze_many on a LocalCluster
of single-threaded workers. The cluster's start-up is not timed; the two are timed in turn, loop
then cluster, REPEAT times (the machine's speed drifts), and the medians and the median of the
pairs' ratios reported.

    PYTHONPATH=build/release/python:examples /usr/bin/python3 bench/cluster_bench.py --workers 4
"""
import argparse
import statistics
import time

import serix
import topics_parallel


def timed(run):
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--band", type=int, default=200)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--per-task", type=int, default=100, help="replicates per task")
    args = parser.parse_args()
    from distributed import Client, LocalCluster

    jobs = topics_parallel.topic_frames()
    options = {"aggregation": "monthly", "band": args.band, "threads": 1}
    with LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        serix.analyze_many(dict(list(jobs.items())[:args.workers]), client, **options)  # workers warmed up
        pairs = []
        for _ in range(args.repeat):
            loop = timed(lambda: serix.analyze_many(jobs, **options))
            spread = timed(lambda: serix.analyze_many(jobs, client, replicates_per_task=args.per_task, **options))
            pairs.append((loop, spread))
    loop = statistics.median(p[0] for p in pairs)
    spread = statistics.median(p[1] for p in pairs)
    ratio = statistics.median(p[1] / (p[0] / args.workers) for p in pairs)
    print(f"{len(jobs)} analyses, band {args.band}, threads=1, {args.per_task} replicates a task: median loop "
          f"{loop:.3f} s, {args.workers} workers {spread:.3f} s (speed-up {loop / spread:.2f}x); "
          f"cluster / (loop / {args.workers}), median of {args.repeat} pairs: {ratio:.2f}")

if __name__ == "__main__":
    main()
