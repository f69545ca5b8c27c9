# SPDX-License-Identifier: GPL-3.0-or-later
"""Serix from Python: the latent series that many short survey series share.

    import serix
    result = serix.analyze("examples/approval.txt", aggregation="monthly")
    result.series      # one row per dimension and period
    result.items       # loadings, means and deviations of the items
    result.iterations  # the iteration history
    result.notes       # findings that did not stop the run

The estimation runs in the same native library as the serix window and serix-batch, and returns
the numbers that its report (.log) and series file (.Prn) hold.
"""
__version__ = "0.1.0"

from ._analyze import analyze
from ._error import Error
from ._many import analyze_many
from ._result import Note, Result

__all__ = ["analyze", "analyze_many", "Error", "Note", "Result"]
