"""The README's examples run as written and show what the code gives."""

import contextlib
import io
import re
import shlex
import subprocess
import sys
from pathlib import Path

import pytest

README = (Path(__file__).parent.parent / "README.md").read_text()
# (README line of the block's first code line, code) for every ```python block
PYTHON_BLOCKS = [
    (README.count("\n", 0, m.start(1)) + 1, m.group(1))
    for m in re.finditer(r"^```python\n(.*?)^```$", README, re.DOTALL | re.MULTILINE)
]


@pytest.mark.parametrize(
    "line, code", PYTHON_BLOCKS, ids=[f"block{i}-line{line}" for i, (line, _) in enumerate(PYTHON_BLOCKS)]
)
def test_python_example_runs_and_prints_what_its_comments_show(line, code):
    shown = re.findall(r"^\s*print\(.*#\s*->\s*(.*?)\s*$", code, re.MULTILINE)
    with contextlib.redirect_stdout(io.StringIO()) as printed:
        # Padded so that a traceback names the README's own line.
        exec(compile("\n" * (line - 1) + code, "README.md", "exec"), {"__name__": "readme_example"})
    assert printed.getvalue().splitlines() == shown


def test_tool_example_prints_the_line_shown():
    example = re.search(r"^```console\n\$ (zolv-show-frame .*)\n(.*)\n```$", README, re.MULTILINE)
    assert example, "no zolv-show-frame example in README.md"
    command, output = example.groups()
    name, *args = shlex.split(command)
    tool = Path(sys.executable).parent / name
    result = subprocess.run([tool, *args], capture_output=True, text=True, timeout=60)
    assert (result.returncode, result.stdout, result.stderr) == (0, output + "\n", "")
