# SPDX-License-Identifier: GPL-3.0-or-later
"""serix.analyze_many: many analyses, in a loop or as tasks of a Dask cluster.

On a cluster each analysis is a task, and the band of each is split into tasks of its replicates
that are merged, with the percentiles, in one final task (which runs the last replicates too); every replicate draws from its own
seeded stream, so the results are those of the loop to the last bit.
"""
from __future__ import annotations

from typing import Any, Dict, Hashable, List, Mapping, Optional, Sequence, Tuple, Union

from . import _core
from ._analyze import analyze, native_run
from ._error import Error
from ._result import Result

Jobs = Union[Sequence[Any], Mapping[Hashable, Any]]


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


def _submit(client: Any, data: Any, options: Dict[str, Any], per_task: int) -> Any:
    band = int(options.get("band") or 0)
    if band <= 0:
        return client.submit(analyze, data, pure=False, **options)
    starts = list(range(0, band, per_task))
    parts = [client.submit(band_part, data, options, first, first + per_task, pure=False) for first in starts[:-1]]
    # The last part's task also forms the band: one run of the analysis fewer.
    return client.submit(merge_band, data, options, parts, (starts[-1], band), pure=False)


def analyze_many(jobs: Jobs, client: Optional[Any] = None, *, replicates_per_task: int = 100,
                 **options: Any) -> Union[List[Result], Dict[Hashable, Result]]:
    """Analyses of many data sets with the same options (those of analyze).

    jobs: a list of data frames or file paths, or a mapping from names to them; the results come
    as a list in the same order, or a dict with the same keys. client: a distributed.Client, to
    run one task per analysis and one per `replicates_per_task` replicates of its band; without
    it the analyses run one after another here. Either way the results are the same. output is
    refused: the analyses would write over each other's files.
    """
    if replicates_per_task < 1:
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
        # Each data frame is sent to the cluster once, however many tasks read it; under a key of
        # its own (hash=False), since the same frame scattered by an earlier call may still be
        # on its way out, which would cancel this call's tasks.
        shared = [client.scatter(d, hash=False) if hasattr(d, "columns") else d for d in data]
        futures = [_submit(client, d, options, replicates_per_task) for d in shared]
        results = list(client.gather(futures))
    return dict(zip(keys, results)) if named else results
