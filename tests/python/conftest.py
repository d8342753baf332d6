"""Where the tests find the package and the native program.

CONQUEST_PYTHON: the folder that holds the package conquest (the build folder's python/; by
default build/python of this repository); CONQUEST_BINARY: the native program (by default
build/conquest); CONQUEST_SCRIPTED_KEYS: the scripted human's key writer, for the corpus
(build/bench/scripted_keys).
"""
import os
import sys

import pytest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACKAGE = os.environ.get("CONQUEST_PYTHON", os.path.join(TOP, "build", "python"))
sys.path.insert(0, PACKAGE)
# The workers of a Dask cluster are processes of their own: they find the package the same way.
os.environ["PYTHONPATH"] = PACKAGE + os.pathsep + os.environ.get("PYTHONPATH", "")


def _tool(variable, default):
    path = os.environ.get(variable, os.path.join(TOP, "build", default))
    if not os.access(path, os.X_OK):
        pytest.fail(f"{path} is not built (set {variable})")
    return path


@pytest.fixture(scope="session")
def conquest_binary():
    return _tool("CONQUEST_BINARY", "conquest")


@pytest.fixture(scope="session")
def scripted_keys():
    return _tool("CONQUEST_SCRIPTED_KEYS", os.path.join("bench", "scripted_keys"))
