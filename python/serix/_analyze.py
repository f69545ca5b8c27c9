# SPDX-License-Identifier: GPL-3.0-or-later
"""serix.analyze: the arguments as plain values for the native call, its result as tables.

The keywords, their defaults and their descriptions are the native library's option table, shared
with serix-batch and the R package; every value is checked there.
"""
from __future__ import annotations

import inspect
import os
import textwrap
from typing import Any, Dict, List, Optional, Tuple

import pandas as pd

from . import _core
from ._error import Error
from ._frame import frame_columns, unicode_text
from ._result import Result

_FRAME_COLUMNS = ("name", "date", "value", "cases")

_DATA_DOC = """data: a file (Stata .dta, worksheet .wk1, ASCII text, CSV, Excel .xlsx, OpenDocument .ods,
        SPSS .sav/.zsav/.por or SAS .sas7bdat; by its name or `kind`) or a pandas DataFrame with the
        item name, date, value and number of cases in columns named by `name`, `date`, `value` and
        `cases`; a column not named is the one whose name the file readers know (varname, date,
        value, n, ...), else the first, second, third and fourth column. Dates may be datetime64,
        date objects, texts (month/day/year or year-month-day) or day numbers (30 December 1899 is
        day 0). A missing value leaves its record out; a missing or zero number of cases counts as
        1000; a missing date or item name is refused."""


def _signature() -> inspect.Signature:
    parameters = [inspect.Parameter("data", inspect.Parameter.POSITIONAL_OR_KEYWORD)]
    for name, default, positional, _ in _core.option_rows():
        kind = inspect.Parameter.POSITIONAL_OR_KEYWORD if positional else inspect.Parameter.KEYWORD_ONLY
        parameters.append(inspect.Parameter(name, kind, default=default))
    return inspect.Signature(parameters)


def _docstring() -> str:
    lines = ["Estimates the latent series of the records in `data`; returns a Result.", "", "    " + _DATA_DOC]
    lines += [textwrap.fill(f"{name}: {doc}", 100, initial_indent="    ", subsequent_indent="        ")
              for name, _, _, doc in _core.option_rows()]
    lines += ["", "    Raises serix.Error with Serix's message when the run ends in a failure."]
    return "\n".join(lines)


_SIGNATURE = _signature()


def _check_texts(value: Any, what: str) -> None:
    """Every text of an argument has a UTF-8 form, as the native call takes it."""
    if isinstance(value, os.PathLike):
        value = os.fspath(value)
    if isinstance(value, str):
        unicode_text(value, what)
    elif isinstance(value, (list, tuple)):
        for v in value:
            _check_texts(v, what)
    elif isinstance(value, dict):
        for k, v in value.items():
            _check_texts(k, what)
            _check_texts(v, what)


def native_run(data: Any, args: Tuple[Any, ...], kwargs: Dict[str, Any], part: Optional[Tuple[int, int]] = None,
               given: Optional[List[_core.Replicate]] = None) -> Dict[str, Any]:
    """The native call for analyze's arguments: its result as plain values; raises Error."""
    bound = _SIGNATURE.bind(data, *args, **kwargs)
    bound.apply_defaults()
    arguments = dict(bound.arguments)
    del arguments["data"]
    for name, value in arguments.items():
        _check_texts(value, name)
    texts = _core.option_texts(arguments)
    columns = [texts.pop(c)[-1] if c in texts else None for c in _FRAME_COLUMNS]
    path: Optional[str] = None
    frame: Optional[Dict[str, Any]] = None
    if isinstance(data, pd.DataFrame):
        frame = frame_columns(data, *columns)
    elif isinstance(data, (str, os.PathLike)):
        if any(c is not None for c in columns):
            raise Error("Serix", "name, date, value and cases choose the columns of a data frame; a file's columns "
                                 "are found by their names, and its prompts answered by columns.")
        path = os.fspath(data)
        _check_texts(path, "data")
    else:
        raise TypeError(f"data is a file path or a pandas DataFrame, not {type(data).__name__}")
    status, *rest = _core.analyze(texts, path, frame, part, given)
    if status == "error":
        raise Error(*rest)
    native: Dict[str, Any] = rest[0]
    return native


def analyze(data: Any, *args: Any, **kwargs: Any) -> Result:
    return Result.from_native(native_run(data, args, kwargs))


analyze.__signature__ = _SIGNATURE  # type: ignore[attr-defined]
analyze.__doc__ = _docstring()
