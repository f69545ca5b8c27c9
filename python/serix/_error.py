"""The one error of the module."""
from typing import Any, Tuple


class Error(Exception):
    """A run that Serix ended: the window's message box title and text.

    str(error) is "TITLE: TEXT", as serix-batch prints it.
    """

    def __init__(self, title: str, text: str) -> None:
        super().__init__(f"{title}: {text}")
        self.title = title
        self.text = text

    def __reduce__(self) -> Tuple[Any, Tuple[str, str]]:
        # Raised on a worker process and shown where the work was asked for.
        return (Error, (self.title, self.text))
