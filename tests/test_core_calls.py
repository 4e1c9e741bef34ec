"""How the package's functions behave as functions: where they find built-ins,
what a call holds, how deep calls may nest (on any stack), in what order a read
fills a list, and what they answer to the tools that inspect, type-check,
weakly reference and pickle Python functions."""

import builtins
import gc
import inspect
import os
import pickle
import resource
import shutil
import subprocess
import sys
import textwrap
import threading
import typing
import weakref

import pytest
from conftest import fresh_module, out_stream, stream, written

import zolv_frame_protocol.zolv_profile_log_1_response as response_module
from zolv_frame_protocol.generated.zolv_event_log_request import ZolvEventLogRequest
from zolv_frame_protocol.generated.zolv_message import ZolvMessage
from zolv_frame_protocol.generated.zolv_profile_log_response import ZolvProfileLogResponse
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_request import (
    ZolvProfileThreePhaseIntervalsRequest,
)
from zolv_frame_protocol.generated.zolv_profile_three_phase_interval_record import (
    ZolvProfileThreePhaseIntervalRecord,
)
from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream
from zolv_frame_protocol.zolv_frame import ZolvFrame

# The sanitizer build's frames are larger: its small-stack cases start at 128 KiB.
SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")
small_for_sanitizer = pytest.mark.skipif(SANITIZED, reason="below the sanitizer build's smallest stack")

SAMPLE_FRAME = bytes.fromhex("03140001123402abcd000601000201000102405d")
LOG_1_RECORD = bytes.fromhex("40dd4f65" "0080" "d2040000" "00000000")


def run_python(code, *, shell_prefix=""):
    """Runs code in a fresh interpreter (where a fault would end the interpreter)."""
    command = [sys.executable, "-c", textwrap.dedent(code)]
    if shell_prefix:
        command = ["bash", "-c", f'{shell_prefix} && exec "$@"', "bash", *command]
    return subprocess.run(command, capture_output=True, text=True, timeout=120)


# ---------------------------------------------------------------- built-ins

# (class, constructor parameters, bytes): codecs of different modules.
WRITTEN = [
    (ZolvEventLogRequest, (), bytes.fromhex("01020304")),
    (lambda io: ZolvMessage(7, ZolvMessage.ObjectIdType.time, io), (), bytes.fromhex("170b0b14000006")),
    (ZolvProfileLogResponse, (84,), b"\x01\x00\x00\x00" + bytes(range(80))),
    (ZolvProfileThreePhaseIntervalsRequest, (), bytes.fromhex("01" "0000012c00000258aabbccdd")),
]


@pytest.mark.parametrize("make, params, data", WRITTEN, ids=["event_log_request", "message", "profile_log", "intervals"])
def test_a_caller_without_built_ins_can_write(make, params, data):
    obj = make(*params, stream(data))
    obj._read()
    out = out_stream(len(data))
    # Names the functions look up (super, among others) come from their own module's built-ins.
    exec("obj._check(); obj._write__seq(out)", {"__builtins__": {}, "obj": obj, "out": out})
    assert written(out) == data


def read(cls, data):
    obj = cls(stream(data))
    obj._read()
    return obj


# (module, global removed, code that then fails, run with the module's copy as m)
REMOVED = [
    ("zolv_profile_log_request", "zolv_epoch_seconds_to_datetime", "str(read(m.ZolvProfileLogRequest, bytes(7)))"),
    ("zolv_profile_log_1_record", "zolv_epoch_seconds_to_datetime", "str(read(m.ZolvProfileLog1Record, RECORD))"),
    ("zolv_profile_log_1_response", "ZolvProfileLog1Record", "m.zolv_decode_profile_log_1_response(LOG_1)"),
    ("zolv_frame", "ZolvData", "str(read(m.ZolvFrame, FRAME))"),
]


@pytest.mark.parametrize("module, name, code", REMOVED, ids=[r[0] for r in REMOVED])
def test_a_removed_global_is_not_taken_from_the_callers_built_ins(module, name, code):
    copy = fresh_module(f"zolv_frame_protocol.{module}")
    del vars(copy)[name]
    caller_builtins = dict(vars(builtins), **{name: lambda *args: pytest.fail(f"the caller's {name} was used")})
    namespace = dict(__builtins__=caller_builtins, m=copy, read=read, RECORD=LOG_1_RECORD,
                     LOG_1=bytes(4) + LOG_1_RECORD * 4, FRAME=SAMPLE_FRAME)
    with pytest.raises(NameError, match=f"name '{name}' is not defined"):
        exec(code, namespace)  # the module's function runs right under this frame


HINTED_CALL = "frame.__str__(sel=1)"
HINT = r"ZolvFrame.__str__\(\) got an unexpected keyword argument 'sel'. Did you mean 'self'\?$"


def test_the_keyword_hint_needs_no_built_ins_from_the_caller():
    frame = read(ZolvFrame, SAMPLE_FRAME)
    with pytest.raises(TypeError, match=HINT):
        exec(HINTED_CALL, {"__builtins__": {}, "frame": frame})


def test_the_keyword_hint_does_not_go_through_the_callers_import():
    imported = []

    def spy_import(name, *args, **kwargs):
        imported.append(name)
        return builtins.__import__(name, *args, **kwargs)

    frame = read(ZolvFrame, SAMPLE_FRAME)
    with pytest.raises(TypeError, match=HINT):
        exec(HINTED_CALL, {"__builtins__": dict(vars(builtins), __import__=spy_import), "frame": frame})
    assert imported == []


# ---------------------------------------------------------------- what a call holds

def test_defaults_replaced_during_a_call_stay_alive_for_it():
    result = run_python("""
        from zolv_frame_protocol.generated.zolv_event_log_request import ZolvEventLogRequest as Request

        class Tag:
            def __init__(self, text):
                self.text = text

        Request.__init__.__defaults__ = (None, Tag("parent"), Tag("root"))

        class Sub(Request):
            def __setattr__(self, name, value):
                if name == "_io":  # the first store: the old defaults lose their last owner
                    Request.__init__.__defaults__ = None
                object.__setattr__(self, name, value)

        obj = Sub()
        print(obj._parent.text, obj._root.text)
    """)
    assert (result.returncode, result.stdout, result.stderr) == (0, "parent root\n", "")


# ---------------------------------------------------------------- recursion

SELF_REFERRING = textwrap.dedent("""
    import sys, threading
    from zolv_frame_protocol.generated.zolv_message import ZolvMessage
    from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream

    def work(method):
        m = ZolvMessage(1, ZolvMessage.ObjectIdType.tariff_active_tou_rate, KaitaiStream(BytesIO(b"\\x05")))
        m._read()
        m._io = KaitaiStream(BytesIO(bytearray(1 << 20)))
        m.message = m
        try:
            getattr(m, method)()
        except RecursionError:
            print(method, "RecursionError")
""")


@pytest.mark.parametrize(
    "setup, shell_prefix",
    [
        pytest.param("sys.setrecursionlimit(100000); threading.stack_size(64 << 10)", "",
                     id="64kB-thread", marks=small_for_sanitizer),
        pytest.param("sys.setrecursionlimit(100000); threading.stack_size(68 << 10)", "",
                     id="68kB-thread", marks=small_for_sanitizer),
        pytest.param("sys.setrecursionlimit(100000); threading.stack_size(128 << 10)", "", id="128kB-thread"),
        pytest.param("sys.setrecursionlimit(100000); threading.stack_size(256 << 10)", "", id="256kB-thread"),
        pytest.param("sys.setrecursionlimit(20000); threading.stack_size(2 << 20)", "", id="2MB-thread"),
        pytest.param("sys.setrecursionlimit(100000)", "ulimit -s 80", id="80kB-main", marks=small_for_sanitizer),
        pytest.param("sys.setrecursionlimit(100000)", "ulimit -s 128", id="128kB-main"),
        pytest.param("sys.setrecursionlimit(20000)", "ulimit -s 3072", id="3MB-main"),
        pytest.param("sys.setrecursionlimit(10**6)", "ulimit -s 8192", id="8MB-main"),
        pytest.param("sys.setrecursionlimit(10**6)", "ulimit -s unlimited", id="unlimited-main",
                     marks=pytest.mark.skipif(resource.getrlimit(resource.RLIMIT_STACK)[1] != resource.RLIM_INFINITY,
                                              reason="the stack's hard limit is not unlimited here")),
    ],
)
def test_a_self_referring_tree_stops_with_recursion_error_on_a_small_stack(setup, shell_prefix):
    in_thread = "stack_size" in setup
    run = (
        "t = threading.Thread(target=lambda: [work(m) for m in ('_fetch_instances', '_write__seq')]); "
        "t.start(); t.join()"
        if in_thread
        else "work('_fetch_instances'); work('_write__seq')"
    )
    result = run_python(SELF_REFERRING + f"\n{setup}\n{run}\n", shell_prefix=shell_prefix)
    assert result.returncode == 0, result.stderr
    assert result.stdout == "_fetch_instances RecursionError\n_write__seq RecursionError\n"


ORDINARY_DECODING = textwrap.dedent("""
    from zolv_frame_protocol.generated.zolv_message import ZolvMessage
    from zolv_frame_protocol.zolv_frame import ZolvFrame
    from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream

    def decode():
        frame = ZolvFrame(KaitaiStream(BytesIO(bytes.fromhex("03140001123402abcd000601000201000102405d"))))
        frame._read()
        time = ZolvMessage(7, ZolvMessage.ObjectIdType.time, KaitaiStream(BytesIO(bytes.fromhex("170b0b14000006"))))
        time._read()
        return f"{str(frame)[:42]} {time.message.year} {time.message.hour}"
""")
DECODED = "ZolvFrame(seq=3, ack_nak_code=ack, len=20, 23 20\n"


@pytest.mark.parametrize(
    "kib", [pytest.param(k, marks=small_for_sanitizer) for k in (64, 68, 96)] + [128, 256], ids=lambda k: f"{k}kB"
)
def test_ordinary_decoding_works_on_a_thread_with_a_small_stack(kib):
    result = run_python(ORDINARY_DECODING + f"""
import threading
threading.stack_size({kib} << 10)
t = threading.Thread(target=lambda: print(decode()))
t.start()
t.join()
""")
    assert (result.returncode, result.stdout, result.stderr) == (0, DECODED, "")


# Runs a function on a stack of its own, as coroutine libraries switch stacks.
FIBER_SOURCE = """
#include <ucontext.h>
#include <cstddef>

static ucontext_t caller, fiber;
static void (*task)();

static void run_task() { task(); }

extern "C" int run_on_fiber(void (*fn)(), void* stack, size_t size) {
    task = fn;
    if (getcontext(&fiber) != 0) return -1;
    fiber.uc_stack.ss_sp = stack;
    fiber.uc_stack.ss_size = size;
    fiber.uc_link = &caller;
    makecontext(&fiber, run_task, 0);
    return swapcontext(&caller, &fiber);
}
"""


@pytest.fixture(scope="module")
def fiber_library(tmp_path_factory):
    compiler = shutil.which("g++")
    if compiler is None:
        pytest.skip("no C++ compiler")
    directory = tmp_path_factory.mktemp("fiber")
    (directory / "fiber.cpp").write_text(FIBER_SOURCE)
    subprocess.run([compiler, "-shared", "-fPIC", "-o", "libfiber.so", "fiber.cpp"], cwd=directory, check=True)
    return directory / "libfiber.so"


# The sanitizer reports false stack errors once the stack is switched.
@pytest.mark.skipif(SANITIZED, reason="the sanitizer does not follow a switched stack")
def test_calls_on_a_stack_the_thread_switched_to_obey_the_recursion_limit_alone(fiber_library):
    # The fiber's stack is mapped below the main thread's own stack.
    result = run_python(ORDINARY_DECODING + SELF_REFERRING + f"""
import ctypes, mmap
size = 8 << 20
stack = mmap.mmap(-1, size)
lib = ctypes.CDLL({str(fiber_library)!r})
lib.run_on_fiber.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t]
run = ctypes.CFUNCTYPE(None)(lambda: [print(decode()), work("_fetch_instances")])
assert lib.run_on_fiber(run, ctypes.addressof(ctypes.c_char.from_buffer(stack)), size) == 0
""")
    assert (result.returncode, result.stdout, result.stderr) == (0, DECODED + "_fetch_instances RecursionError\n", "")


class BlockingStream:
    """A stream whose reads wait, as a socket's would, until released."""

    def __init__(self, release, started):
        self.release, self.started = release, started

    def read_u1(self):
        self.started.release()
        self.release.wait(timeout=60)
        return 1


def test_threads_paused_in_reads_leave_other_threads_their_own_depth():
    paused = 600  # each holds two nested calls: more than the recursion limit together
    release, started = threading.Event(), threading.Semaphore(0)
    old_size = threading.stack_size(256 << 10)
    threads = []
    try:
        for _ in range(paused):
            message = ZolvMessage(1, ZolvMessage.ObjectIdType.tariff_active_tou_rate, BlockingStream(release, started))
            threads.append(threading.Thread(target=message._read))
            threads[-1].start()
        for _ in range(paused):
            assert started.acquire(timeout=60)
        message = ZolvMessage(1, ZolvMessage.ObjectIdType.tariff_active_tou_rate, stream(b"\x05"))
        message._read()
        assert message.message.value == 5
    finally:
        threading.stack_size(old_size)
        release.set()
        for thread in threads:
            thread.join()


# ---------------------------------------------------------------- statement order

class RebindingStream(KaitaiStream):
    """Rebinds the list being filled while its first value is read."""

    def __init__(self, data, owner, field):
        super().__init__(BytesIO(data))
        self.owner, self.field, self.rebound = owner, field, False

    def rebind(self):
        if not self.rebound:
            self.rebound = True
            setattr(self.owner, self.field, ["rebound"])

    def read_u1(self):
        self.rebind()
        return super().read_u1()

    def read_u4le(self):
        self.rebind()
        return super().read_u4le()


# (class, parameters, bytes, field, its values): repeated plain values of the engine.
PLAIN_LISTS = [
    (ZolvMessage.FirmwareRec, (), b"\x01\x02\x03", "version_bytes", [1, 2, 3]),
    (ZolvProfileThreePhaseIntervalRecord, (3,), bytes(2) + bytes.fromhex("01000000" "02000000" "03000000"),
     "channel_data", [1, 2, 3]),
]


@pytest.mark.parametrize("cls, params, data, field, values", PLAIN_LISTS, ids=["until_eof", "counted"])
def test_a_plain_value_goes_to_the_list_looked_up_before_it_was_read(cls, params, data, field, values):
    obj = cls(*params, None)
    obj._io = RebindingStream(data, obj, field)
    obj._read()
    # self.<field>.append(self._io.read_...()): the first value goes to the list bound before its read.
    assert getattr(obj, field) == ["rebound", *values[1:]]


# ---------------------------------------------------------------- function objects

decode = response_module.zolv_decode_profile_log_1_response


def test_function_objects_answer_like_python_functions():
    function_type = type(decode)
    assert (function_type.__module__, function_type.__qualname__) == ("zolv_frame_protocol", "function")
    assert decode.__globals__ is vars(response_module)
    assert decode.__kwdefaults__ is None
    assert decode.__code__.co_varnames == ("profile_log",)
    assert typing.get_type_hints(decode) == {"profile_log": bytes, "return": response_module.ZolvProfileLog1Response}
    assert str(inspect.signature(decode)) == "(profile_log: 'bytes') -> 'ZolvProfileLog1Response'"
    assert str(inspect.signature(ZolvMessage(1, 2)._write__seq)) == "(io=None)"


def every_function():
    from test_fuzz_every_class import CLASSES, FUNCTIONS

    def ours(value):  # each extension module file has a function type of this name
        return (type(value).__module__, type(value).__qualname__) == ("zolv_frame_protocol", "function")

    yield from FUNCTIONS
    for cls in CLASSES:
        yield from filter(ours, vars(cls).values())


def test_every_function_of_the_package_is_described_and_pickled_like_a_python_function():
    functions = list(every_function())
    assert len(functions) > 200
    for function in functions:
        typing.get_type_hints(function)
        code = function.__code__
        assert list(inspect.signature(function).parameters) == list(code.co_varnames[: code.co_argcount])
        assert pickle.loads(pickle.dumps(function)) is function


def test_function_objects_are_weakly_referenced():
    frame = ZolvFrame(stream(SAMPLE_FRAME))
    method = weakref.WeakMethod(frame._read)
    assert method() == frame._read
    assert weakref.ref(ZolvFrame.__str__)() is ZolvFrame.__str__
    del frame
    gc.collect()  # a frame is its own root
    assert method() is None


@pytest.mark.parametrize(
    "function", [decode, ZolvMessage._read, ZolvMessage.TimeRec._write__seq, ZolvFrame.__str__],
    ids=lambda f: f.__qualname__,
)
def test_function_objects_pickle_by_module_and_qualified_name(function):
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        assert pickle.loads(pickle.dumps(function, protocol)) is function
