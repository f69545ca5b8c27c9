# SPDX-License-Identifier: GPL-3.0-or-later
"""Paths of the example and of serix-batch, from the environment that ctest sets."""
import os
import shutil
import subprocess
from pathlib import Path

import pytest

EXAMPLES = Path(os.environ.get("SERIX_EXAMPLES", Path(__file__).resolve().parents[2] / "examples"))
BATCH = os.environ.get("SERIX_BATCH", "serix-batch")


@pytest.fixture
def example(tmp_path):
    """A copy of examples/approval.txt in a fresh directory."""
    path = tmp_path / "approval.txt"
    shutil.copy(EXAMPLES / "approval.txt", path)
    return path


def run_batch(*args):
    """Runs serix-batch quietly; returns the bytes of its .log and .Prn."""
    done = subprocess.run([BATCH, "--quiet", *map(str, args)], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return done
