"""make bench: every bench/cases_*.py module contributes cases()."""

import importlib
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))

from harness import run  # noqa: E402


def all_cases():
    for path in sorted(pathlib.Path(__file__).parent.glob("cases_*.py")):
        yield from importlib.import_module(path.stem).cases()


if __name__ == "__main__":
    run(all_cases())
