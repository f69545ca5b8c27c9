# SPDX-License-Identifier: GPL-3.0-or-later
"""The one error of the module."""
from typing import Any, Tuple


class Error(Exception):
    """A run that Serix ended: the window's message box title and text, and what kind of fault it was.

    str(error) is "TITLE: TEXT", as serix-batch prints it. kind is one of "check" (the program's own
    check of the data), "input" (a file or data frame that cannot be read as given), "other-kind" (a
    file whose first bytes show another kind), "usage" (a wrong argument), "arithmetic", "file",
    "memory" and "cancelled"; errors in the arguments found before the run are "usage".
    """

    def __init__(self, title: str, text: str, kind: str = "usage") -> None:
        super().__init__(f"{title}: {text}")
        self.title = title
        self.text = text
        self.kind = kind

    def __reduce__(self) -> Tuple[Any, Tuple[str, str, str]]:
        # Raised on a worker process and shown where the work was asked for.
        return (Error, (self.title, self.text, self.kind))
