# The native part: serix/src/serix_module.cpp. Results come as plain dicts and tuples that
# serix/_result.py turns into tables.
from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

__version__: str

Outcome = Tuple[Any, ...]  # ("ok", value) or ("error", title, text)
Replicate = Tuple[int, str, bytes, bool]  # index, why it failed, its series (dimension, period) as float32 bytes, unsmoothed

def analyze(options: Dict[str, List[str]], path: Optional[str], frame: Optional[Dict[str, Any]],
            part: Optional[Tuple[int, int]] = ..., given: Optional[List[Replicate]] = ...) -> Outcome: ...
def option_texts(arguments: Dict[str, Any]) -> Dict[str, List[str]]: ...
def option_rows() -> List[Tuple[str, Union[None, bool, int, str], bool, str]]: ...
def choose_columns(columns: Sequence[str], rows: int, given: Sequence[Optional[str]]) -> Outcome: ...
