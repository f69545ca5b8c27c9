# SPDX-License-Identifier: GPL-3.0-or-later
"""A pandas DataFrame as the plain columns that the native call takes.

Only conversion happens here: which columns feed the record fields, and every check of the
records, is the native library's (shared with the R package).
"""
import datetime
from typing import Any

import numpy as np
import pandas as pd

from . import _core
from ._error import Error

_DAY_ZERO = np.datetime64("1899-12-30", "D")
_DATE_ZERO = datetime.date(1899, 12, 30)


def _checked(outcome: Any) -> Any:
    status, *rest = outcome
    if status == "error":
        raise Error(*rest)
    return rest[0]


def unicode_text(text: str, what: str) -> str:
    """The text, which the native call takes as UTF-8: a lone surrogate (as from a file name read
    with surrogateescape) has no UTF-8 form, and is refused naming where it stands."""
    try:
        text.encode("utf-8")
    except UnicodeEncodeError as e:
        raise Error("Serix", f"{what} holds {text[e.start:e.end]!r}, which is no Unicode character (a lone "
                             "surrogate) and has no UTF-8 form.") from None
    return text


def _refuse_complex(column: Any, name: Any, what: Any) -> None:
    if pd.api.types.is_complex_dtype(column):
        raise Error("Serix", f'The {what} column "{name}" holds complex numbers; it takes real ones.')


def _missing(x: Any) -> bool:
    return x is None or (not isinstance(x, str) and bool(pd.isna(x)))


def _names(column: Any, name: Any) -> Any:
    """Texts, or numbers that the library names as a file's numeric item variable (3, 2.5)."""
    _refuse_complex(column, name, "item name")
    if pd.api.types.is_numeric_dtype(column) and not pd.api.types.is_bool_dtype(column):
        return {"name_numbers": column.to_numpy(dtype=np.float64, na_value=np.nan)}
    return {"names": [None if _missing(x) else unicode_text(str(x), f'Row {row + 1} of the item name column "{name}"')
                      for row, x in enumerate(column)]}


def _numbers(column: Any, name: Any, what: Any) -> Any:
    """Floats with NaN for missing; a text that is no number is refused, naming its row."""
    _refuse_complex(column, name, what)
    if pd.api.types.is_bool_dtype(column) or pd.api.types.is_numeric_dtype(column):
        return column.to_numpy(dtype=np.float64, na_value=np.nan)
    numbers = pd.to_numeric(column.astype(object), errors="coerce")
    _refuse_complex(numbers, name, what)
    unreadable = numbers.isna().to_numpy() & ~column.isna().to_numpy()
    if unreadable.any():
        row = int(np.flatnonzero(unreadable)[0])
        raise Error("Serix", f'Row {row + 1} of the data frame: the {what} "{column.iloc[row]}" in column '
                             f'"{name}" is not a number.', kind="input")
    return numbers.to_numpy(dtype=np.float64, na_value=np.nan)


def _day_of(x: Any) -> float:
    if isinstance(x, datetime.datetime):
        x = x.date()
    return float((x - _DATE_ZERO).days)


def _dates(column: Any, name: Any) -> Any:
    """Day serials (30 December 1899 is day 0) for dates, or texts for the library to read."""
    if isinstance(column.dtype, pd.CategoricalDtype):
        column = column.astype(object)
    if pd.api.types.is_datetime64_any_dtype(column):
        if getattr(column.dt, "tz", None) is not None:
            column = column.dt.tz_localize(None)  # the wall-clock day where the time was taken
        days = (column.to_numpy("datetime64[ns]").astype("datetime64[D]") - _DAY_ZERO).astype(np.float64)
        days[column.isna().to_numpy()] = np.nan
        return {"dates": days}
    _refuse_complex(column, name, "date")
    if pd.api.types.is_numeric_dtype(column) and not pd.api.types.is_bool_dtype(column):
        return {"dates": column.to_numpy(dtype=np.float64, na_value=np.nan)}
    present = [x for x in column if not _missing(x)]
    if present and all(isinstance(x, str) for x in present):
        return {"date_texts": [None if _missing(x) else unicode_text(x, f'Row {row + 1} of the date column "{name}"')
                               for row, x in enumerate(column)]}
    if all(isinstance(x, datetime.date) for x in present):
        return {"dates": np.array([np.nan if _missing(x) else _day_of(x) for x in column], dtype=np.float64)}
    if all(isinstance(x, (int, float, np.number)) and not isinstance(x, bool) for x in present):
        return {"dates": np.array([np.nan if _missing(x) else float(x) for x in column], dtype=np.float64)}
    kinds = sorted({type(x).__name__ for x in present})
    raise Error("Serix", f'The date column "{name}" holds {", ".join(kinds)} values: give dates, date texts or '
                         "day numbers (30 December 1899 is day 0), one kind only.", kind="input")


def _is_query_column(column: Any) -> bool:
    # A complex column is no number a condition can compare: it is left out, as a text column is.
    if pd.api.types.is_complex_dtype(column):
        return False
    return bool(pd.api.types.is_numeric_dtype(column) or pd.api.types.is_bool_dtype(column))


def frame_columns(frame: Any, name: Any, date: Any, value: Any, cases: Any) -> Any:
    """The dict of columns for the native call; a query may name any other numeric column."""
    labels = [unicode_text(str(c), "The name of a column of the data frame") for c in frame.columns]
    fields = _checked(_core.choose_columns(labels, len(frame), [name, date, value, cases]))
    n, d, v, c = (frame.iloc[:, i] for i in fields)
    columns = {
        **_names(n, labels[fields[0]]),
        "name_column": labels[fields[0]],
        "date_column": labels[fields[1]],
        "values": _numbers(v, labels[fields[2]], "value"),
        "cases": _numbers(c, labels[fields[3]], "number of cases"),
        "query_names": [],
        "query_columns": [],
    }
    columns.update(_dates(d, labels[fields[1]]))
    for i, label in enumerate(labels):
        if i in (fields[0], fields[1]) or not _is_query_column(frame.iloc[:, i]):
            continue
        columns["query_names"].append(label)
        columns["query_columns"].append(_numbers(frame.iloc[:, i], label, "value"))
    return columns
