#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The cluster pattern against the plain loop: 24 topics of the example survey, each with a band of
200 replicates and threads=1, once in a loop here and once by serix.analyze_many on the example's
LocalCluster of single-threaded workers. The cluster's start-up is not timed; the two are timed in
turn, loop then cluster, REPEAT times (the machine's speed drifts), and the medians and the median
of the pairs' ratios reported.

With --floor the machine's own limit is timed in turn with them: WORKERS plain processes, started
before the timing, each running its share of the topics (every WORKERS-th) in a loop when told to
go. What the cluster takes beyond that is its own overhead; what the floor takes beyond loop /
WORKERS is the machine's (cores shared with other work, memory bandwidth, clock).

    PYTHONPATH=build/release/python:examples /usr/bin/python3 bench/cluster_bench.py --workers 4
"""
import argparse
import multiprocessing
import os
import statistics
import time

import serix
import topics_parallel


def timed(run):
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


def floor_process(connection, names, options):
    """One plain process of the floor: its topics in a loop at each "go", until "stop"."""
    jobs = topics_parallel.topic_frames()
    mine = {name: jobs[name] for name in names}
    serix.analyze_many(dict(list(mine.items())[:1]), **options)  # warmed up, as the workers are
    connection.send("ready")
    while connection.recv() == "go":
        serix.analyze_many(mine, **options)
        connection.send("done")


class Floor:
    """WORKERS plain processes, each with every WORKERS-th topic."""

    def __init__(self, names, workers, options):
        # Spawned, not forked: the parent holds the cluster's threads.
        context = multiprocessing.get_context("spawn")
        self.connections, self.processes = [], []
        for w in range(workers):
            here, there = context.Pipe()
            process = context.Process(target=floor_process, args=(there, names[w::workers], options))
            process.start()
            self.connections.append(here)
            self.processes.append(process)
        for connection in self.connections:
            connection.recv()

    def run(self):
        for connection in self.connections:
            connection.send("go")
        for connection in self.connections:
            connection.recv()

    def close(self):
        for connection in self.connections:
            connection.send("stop")
        for process in self.processes:
            process.join()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--band", type=int, default=200)
    parser.add_argument("--repeat", type=int, default=7)
    parser.add_argument("--per-task", type=int, default=None,
                        help="replicates per task (default: analyze_many's own choice)")
    parser.add_argument("--floor", action="store_true", help="also time WORKERS plain processes")
    args = parser.parse_args()
    from distributed import Client

    jobs = topics_parallel.topic_frames()
    options = {"aggregation": "monthly", "band": args.band, "threads": 1}
    floor = Floor(list(jobs), args.workers, options) if args.floor else None
    load = os.getloadavg()[0]
    with topics_parallel.local_cluster(args.workers) as cluster, Client(cluster) as client:
        # Every worker warmed up (serix imported, one analysis run), as the floor's processes are.
        first = next(iter(jobs.values()))
        client.run(serix.analyze, first, **options)
        serix.analyze_many([first], client, **options)
        rounds = []
        for _ in range(args.repeat):
            loop = timed(lambda: serix.analyze_many(jobs, **options))
            plain = timed(floor.run) if floor else None
            spread = timed(lambda: serix.analyze_many(jobs, client, replicates_per_task=args.per_task, **options))
            rounds.append((loop, spread, plain))
    if floor:
        floor.close()
    load = (load + os.getloadavg()[0]) / 2

    def median(f):
        return statistics.median(f(*r) for r in rounds)

    ideal = args.workers
    loop, spread = median(lambda l, s, p: l), median(lambda l, s, p: s)
    per_task = args.per_task or "analyze_many's choice of"
    print(f"{len(jobs)} analyses, band {args.band}, threads=1, {per_task} replicates a task, machine's "
          f"load {load:.1f} on {os.cpu_count()} cores: median loop {loop:.3f} s, {args.workers} workers "
          f"{spread:.3f} s (speed-up {loop / spread:.2f}x); cluster / (loop / {ideal}), median of "
          f"{args.repeat} rounds: {median(lambda l, s, p: s / (l / ideal)):.2f}")
    if floor:
        print(f"floor: {args.workers} plain processes {median(lambda l, s, p: p):.3f} s; floor / (loop / {ideal}) "
              f"{median(lambda l, s, p: p / (l / ideal)):.2f}, cluster / floor {median(lambda l, s, p: s / p):.2f}")


if __name__ == "__main__":
    main()
