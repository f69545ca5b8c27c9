# SPDX-License-Identifier: GPL-3.0-or-later
"""serix.analyze_many: many analyses, in a loop or as tasks of a Dask cluster.

On a cluster each analysis is a task, and the band of each is split into tasks of its replicates
that are merged, with the percentiles, in one final task (which runs the last replicates too); every replicate draws from its own
seeded stream, so the results are those of the loop to the last bit.
"""
from __future__ import annotations

from typing import Any, Dict, Hashable, List, Mapping, Optional, Sequence, Tuple, Union

import pandas as pd

from . import _core
from ._analyze import analyze, native_run
from ._error import Error
from ._result import Result

Jobs = Union[Sequence[Any], Mapping[Hashable, Any]]

# Bytes of a data frame above which it is scattered rather than sent inside its tasks: where Dask
# starts to warn of large objects in a task graph.
_LARGE_FRAME = 1_000_000


def band_part(data: Any, options: Dict[str, Any], first: int, last: int) -> List[_core.Replicate]:
    """Replicates first..last-1 (0-based) of the band that `options` ask for."""
    replicates: List[_core.Replicate] = native_run(data, (), options, part=(first, last)).get("replicates", [])
    return replicates


def merge_band(data: Any, options: Dict[str, Any], parts: Sequence[List[_core.Replicate]],
               last: Optional[Tuple[int, int]] = None) -> Result:
    """The analysis with its band formed from the parts' replicates, and those of `last`
    (first, last) run here."""
    given = [replicate for part in parts for replicate in part]
    return Result.from_native(native_run(data, (), options, part=last, given=given))


def _submit(client: Any, data: Any, options: Dict[str, Any], per_task: int, priority: int) -> Any:
    """The analysis as tasks: one, or its band's parts and the task that runs the last part and
    forms the band from them."""
    band = int(options.get("band") or 0)
    if band <= 0:
        return client.submit(analyze, data, pure=False, priority=priority, **options)
    starts = list(range(0, band, per_task))
    parts = [client.submit(band_part, data, options, first, first + per_task, pure=False, priority=priority)
             for first in starts[:-1]]
    # The last part's task also forms the band: one run of the analysis fewer.
    return client.submit(merge_band, data, options, parts, (starts[-1], band), pure=False, priority=priority)


def _replicates_per_task(client: Any, analyses: int, band: int) -> int:
    """Replicates a task when none are asked for: a band is split only where the analyses alone
    would leave workers idle, into as many parts as make about two tasks a worker thread; each
    part of a band reads and prepares its analysis again, so many analyses run one task each."""
    threads = max(1, sum(int(n) for n in client.nthreads().values()))
    parts = max(1, -(-2 * threads // max(1, analyses)))
    return max(1, -(-band // parts))


def _on_cluster(client: Any, data: List[Any], options: Dict[str, Any], per_task: Optional[int]) -> List[Result]:
    from distributed import as_completed

    if per_task is None:
        per_task = _replicates_per_task(client, len(data), int(options.get("band") or 0))

    # Small frames go inside their tasks: a scatter is a round trip to the workers before the first
    # task can start, and a scattered frame pins its analysis to the worker holding it, where a
    # free worker should take the next analysis. Large ones are sent once, in one scatter, however
    # many tasks read them; under keys of their own (hash=False), since the same frame scattered by
    # an earlier call may still be on its way out, which would cancel this call's tasks.
    large = [i for i, d in enumerate(data) if isinstance(d, pd.DataFrame) and d.memory_usage().sum() > _LARGE_FRAME]
    data = list(data)
    for i, shared in zip(large, client.scatter([data[i] for i in large], hash=False) if large else []):
        data[i] = shared
    # The analyses in the order given, each finished before a later one starts where a worker has
    # the choice: tasks submitted together would otherwise tie and run in no set order, leaving a
    # band's last task to start when all else is done. Results come as they end, so they are
    # fetched while others still run.
    futures = [_submit(client, d, options, per_task, len(data) - i) for i, d in enumerate(data)]
    at = {future.key: i for i, future in enumerate(futures)}
    results: List[Any] = [None] * len(futures)
    for future, result in as_completed(futures, with_results=True, loop=client.loop):  # type: ignore[no-untyped-call]
        results[at[future.key]] = result
    return results


def analyze_many(jobs: Jobs, client: Optional[Any] = None, *, replicates_per_task: Optional[int] = None,
                 **options: Any) -> Union[List[Result], Dict[Hashable, Result]]:
    """Analyses of many data sets with the same options (those of analyze).

    jobs: a list of data frames or file paths, or a mapping from names to them; the results come
    as a list in the same order, or a dict with the same keys. client: a distributed.Client, to
    run one task per analysis and one per `replicates_per_task` replicates of its band (by
    default a band is split only when there are fewer analyses than twice the cluster's worker
    threads, into parts that make about that many tasks); without it the analyses run one after
    another here. Either way the results are the same. output is
    refused: the analyses would write over each other's files.
    """
    if replicates_per_task is not None and replicates_per_task < 1:
        raise ValueError("replicates_per_task is at least 1")
    if options.get("output") is not None:
        # One root for every analysis (and every task of a band) would have them overwrite each
        # other's files.
        raise Error("Serix", "analyze_many writes no files (output): every analysis would write to the same root; "
                             "each result holds its report and series file as log and prn.")
    named = isinstance(jobs, Mapping)
    keys: List[Hashable] = list(jobs.keys()) if isinstance(jobs, Mapping) else list(range(len(jobs)))
    data = [jobs[k] for k in keys] if isinstance(jobs, Mapping) else list(jobs)
    if client is None:
        results = [analyze(d, **options) for d in data]
    else:
        results = _on_cluster(client, data, options, replicates_per_task)
    return dict(zip(keys, results)) if named else results
