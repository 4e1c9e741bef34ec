import subprocess
import sys
import sysconfig
from pathlib import Path

import pytest

SAMPLE = "03140001123402abcd000601000201000102405d"
SAMPLE_TEXT = (
    "ZolvFrame(seq=3, ack_nak_code=ack, len=20, src=01:1234, dst=02:abcd, control=0, "
    "data=[ZolvData(format=1, body=ZolvDefaultRequestResponse(object_id=000201, read_write=0, payload=[0102]))], "
    "crc=405d)\n"
)
TOOL = str(Path(sysconfig.get_path("scripts")) / "zolv-show-frame")


def run_tool(*args):
    return subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=60)


@pytest.mark.parametrize(
    "argument",
    [
        SAMPLE,
        " ".join(SAMPLE[i : i + 2] for i in range(0, len(SAMPLE), 2)),  # blanks between byte pairs
        SAMPLE.upper(),
        SAMPLE + "ffee",  # bytes after the frame are ignored
    ],
)
def test_tool_prints_the_frame_line(argument):
    result = run_tool(argument, "further", "arguments")
    assert (result.returncode, result.stdout, result.stderr) == (0, SAMPLE_TEXT, "")


@pytest.mark.parametrize(
    "argument, error",
    [
        ("03zz", "ValueError"),
        ("031", "ValueError"),
        ("", "EndOfStreamError"),
        (SAMPLE[:20], "EndOfStreamError"),
        # the length field too short for the frame's own parts
        ("03" "0c00" + SAMPLE[6:], "ValidationLessThanError"),
        ("03" "0000" + SAMPLE[6:], "ValidationLessThanError"),
        ("03" "1100" + SAMPLE[6:], "EndOfStreamError"),
    ],
)
def test_tool_failure_is_a_traceback_and_no_output(argument, error):
    result = run_tool(argument)
    assert result.returncode == 1
    assert result.stdout == ""
    assert "Traceback" in result.stderr and error in result.stderr


def test_tool_prints_an_ack_nak_code_without_member_as_its_number():
    result = run_tool("03130001123402abcd00070501020300aa0ff0")
    assert (result.returncode, result.stderr) == (0, "")
    assert result.stdout.startswith("ZolvFrame(seq=3, ack_nak_code=7, len=19, src=01:1234, dst=02:abcd, control=0, ")


def test_tool_without_argument_prints_usage_and_exits_2():
    result = run_tool()
    assert result.returncode == 2
    assert result.stdout == ""
    assert result.stderr.startswith("usage:") and result.stderr.count("\n") == 1


def test_imported_module_binds_only_its_four_names():
    code = (
        "import zolv_frame_protocol.bin.show_frame as m;"
        "print(sorted(k for k in vars(m) if not k.startswith('__')))"
    )
    result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
    assert result.stdout == "['BytesIO', 'KaitaiStream', 'ZolvFrame', 'sys']\n"


def test_tool_leaves_its_globals_bound():
    code = (
        "import importlib.util, sys\n"
        f"sys.argv = ['x', '{SAMPLE}']\n"
        "spec = importlib.util.find_spec('zolv_frame_protocol.bin.show_frame')\n"
        "m = importlib.util.module_from_spec(spec); m.__name__ = '__main__'\n"
        "spec.loader.exec_module(m)\n"
        "print(type(m.frame_bytes).__name__, m.frame_hex == sys.argv[1], type(m.frame).__module__)\n"
    )
    result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
    assert result.stdout.splitlines()[-1] == "bytearray True zolv_frame_protocol.zolv_frame"


@pytest.mark.parametrize("argv", [["x", "03zz"], ["x"], ["x", SAMPLE[:20]]])
def test_failed_run_leaves_the_previous_main_module(argv):
    code = (
        "import sys\n"
        "from zolv_frame_protocol.launcher import show_frame\n"
        "main = sys.modules['__main__']\n"
        f"sys.argv = {argv!r}\n"
        "try:\n"
        "    show_frame()\n"
        "except BaseException as e:\n"
        "    print(type(e).__name__, sys.modules['__main__'] is main)\n"
    )
    result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
    assert result.stdout.split()[-1] == "True", result.stderr
