"""The one error of the module."""


class Error(Exception):
    """A run that Serix ended: the window's message box title and text.

    str(error) is "TITLE: TEXT", as serix-batch prints it.
    """

    def __init__(self, title, text):
        super().__init__(f"{title}: {text}")
        self.title = title
        self.text = text

    def __reduce__(self):
        # Raised on a worker process and shown where the work was asked for.
        return (Error, (self.title, self.text))
