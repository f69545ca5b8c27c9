"""serix.analyze: the arguments as plain values for the native call, its result as tables."""
import numbers
import os

import pandas as pd

from . import _core
from ._error import Error
from ._frame import frame_columns
from ._result import Result


def _text(value, what):
    if value is None:
        return None
    if isinstance(value, (str, numbers.Integral)) and not isinstance(value, bool):
        return str(value)
    raise TypeError(f"{what} takes a text or a whole number, not {type(value).__name__}")


def _name(value, what, required=False):
    if isinstance(value, str) or (value is None and not required):
        return value
    raise TypeError(f"{what} takes a text, not {type(value).__name__}")


def _date_entry(value, what):
    """1990, "1990-3" or (1990, 3): the year, period (month or quarter) and day of the range."""
    if isinstance(value, (tuple, list)):
        return "-".join(_text(v, what) for v in value)
    return _text(value, what)


def _whole(value, what, bits=32):
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{what} takes a whole number, not {type(value).__name__}")
    # The native call takes a C int; the seed has its own range, checked below.
    if bits == 32 and not -2 ** 31 <= int(value) < 2 ** 31:
        raise Error("Serix", f"{what} takes a whole number from -2147483648 to 2147483647, not {value}.")
    return int(value)


def _output(output):
    """ "out/poll" as the directory and the root of out/poll.log and out/poll.Prn."""
    if output is None:
        return None, None
    path = os.fspath(output)
    directory, root = os.path.split(path)
    if not root:
        raise Error("Serix", f'output "{path}" names a directory; give the directory and the file name root, '
                             'as in "out/poll" for out/poll.log and out/poll.Prn.')
    return directory or ".", root


def analyze(data, aggregation="monthly", dimensions=1, *, years=None, begin=None, end=None, smoothing=True,
            smoother=None, eccentric=False, query=None, name=None, date=None, value=None, cases=None, kind=None, columns=None,
            sheet=None, output=None, band=0, seed=1, threads=0, band_construction=None):
    """Estimates the latent series of the records in `data`; returns a Result.

    data: a file (Stata .dta, worksheet .wk1, ASCII text; by its name or `kind`) or a pandas
        DataFrame with the item name, date, value and number of cases in columns named by `name`,
        `date`, `value` and `cases`; a column not named is the one whose name the file readers
        know (varname, date, value, n, ...), else the first, second, third and fourth column.
        Dates may be datetime64, date objects, texts (month/day/year or year-month-day) or day
        numbers (30 December 1899 is day 0). A missing value leaves its record out; a missing or
        zero number of cases counts as 1000; a missing date or item name is refused.
    aggregation: "daily", "monthly", "quarterly", "annual" or "years" (with `years`).
    dimensions: 1 or 2.
    begin, end: the range, as 1990, "1990-3" or (1990, 3, 15) as the aggregation shows it; by
        default the data's.
    query: a case selection such as "topic=1 and subtopic<3" over the numeric columns (of a data
        frame: any but the date column).
    columns: for a file, the answers to its column prompts, as {"N": 4}.
    output: "dir/root" writes dir/root.log and dir/root.Prn; by default nothing is written.
    smoother: "exponential" (the default: the exponential smoothing of each pass), "state-space" (a
        Kalman smoother fitted to each pass) or "none"; smoothing=False is the same as "none", and
        smoothing=False with another smoother is refused.
    band, seed, threads: replicates of the band (0: none), their seed, and the threads (0: all).
    band_construction: "centred" (the default: items resampled, each reading moved by its poll's
        sampling error, smoothing resampled, and the band centred on the estimate) or "resampled"
        (the earlier band: items resampled alone, percentiles as they fall), for comparisons.

    Raises serix.Error with Serix's message when the run ends in a failure.
    """
    options = {
        "aggregation": _name(aggregation, "aggregation", required=True),
        "dimensions": _whole(dimensions, "dimensions"),
        "years": _text(years, "years"),
        "begin": _date_entry(begin, "begin"),
        "end": _date_entry(end, "end"),
        "smoothing": bool(smoothing),
        "smoother": _name(smoother, "smoother"),
        "eccentric": bool(eccentric),
        "query": _name(query, "query"),
        "kind": _name(kind, "kind"),
        "columns": [(str(k).upper(), _text(v, "columns")) for k, v in (columns or {}).items()],
        "sheet": _name(sheet, "sheet"),
        "band": _whole(band, "band"),
        "seed": _whole(seed, "seed", bits=64),
        "threads": _whole(threads, "threads"),
        "band_construction": _name(band_construction, "band_construction"),
    }
    if options["seed"] < 0 or options["seed"] >= 2 ** 64:
        raise Error("Serix", f"The band's seed is a whole number from 0 to 2^64 - 1, not {seed}.")
    options["output_dir"], options["root"] = _output(output)
    frame = None
    if isinstance(data, pd.DataFrame):
        frame = frame_columns(data, *(_name(c, w) for c, w in ((name, "name"), (date, "date"), (value, "value"),
                                                                (cases, "cases"))))
    elif isinstance(data, (str, os.PathLike)):
        if any(c is not None for c in (name, date, value, cases)):
            raise Error("Serix", "name, date, value and cases choose the columns of a data frame; a file's columns "
                                 "are found by their names, and its prompts answered by columns.")
        options["path"] = os.fspath(data)
    else:
        raise TypeError(f"data is a file path or a pandas DataFrame, not {type(data).__name__}")
    status, *rest = _core.analyze(options, frame)
    if status == "error":
        raise Error(*rest)
    return Result.from_native(rest[0])
