import traceback
from enum import Enum
from types import SimpleNamespace

import pytest

import zolv_frame_protocol.zolv_frame as module
from zolv_frame_protocol.generated.zolv_frame import ZolvFrame as ZolvFrameGenerated
from zolv_frame_protocol.vendor.kaitaistruct import ConsistencyError, ValidationLessThanError
from zolv_frame_protocol.zolv_frame import ZolvFrame
from conftest import fresh_module, out_stream, public_names, stream, written

SAMPLE = bytes.fromhex("03140001123402abcd000601000201000102405d")
Code = Enum("Code", {"ack": 6})


def fake_frame(**changes):
    fields = dict(
        seq_num=3, ack_nak_code=Code.ack, frame_length=20, source_device_type=b"\x01",
        source_address=b"\x12\x34", destination_device_type=b"\x02", destination_address=b"\xab\xcd",
        control=0, data=SimpleNamespace(text="X"), crc16=b"\x0f\xf0",
    )
    fields.update(changes)
    return SimpleNamespace(**fields)


@pytest.fixture
def data_text(monkeypatch):
    """ZolvData replaced by a class whose text form shows a data object's `text`."""
    monkeypatch.setattr(module, "ZolvData", type("ZolvData", (), {"__str__": lambda data: data.text}))


@pytest.mark.usefixtures("data_text")
@pytest.mark.parametrize(
    "changes, text",
    [
        ({}, "ZolvFrame(seq=3, ack_nak_code=ack, len=20, src=01:1234, dst=02:abcd, control=0, data=[X], crc=0ff0)"),
        (dict(source_device_type=b"", source_address=b""),
         "ZolvFrame(seq=3, ack_nak_code=ack, len=20, src=:, dst=02:abcd, control=0, data=[X], crc=0ff0)"),
        (dict(data=SimpleNamespace(text=5)),
         "ZolvFrame(seq=3, ack_nak_code=ack, len=20, src=01:1234, dst=02:abcd, control=0, data=[5], crc=0ff0)"),
        # a code without a member is the plain integer the read leaves: printed as that number
        (dict(ack_nak_code=7),
         "ZolvFrame(seq=3, ack_nak_code=7, len=20, src=01:1234, dst=02:abcd, control=0, data=[X], crc=0ff0)"),
    ],
)
def test_text_form(changes, text):
    assert ZolvFrame.__str__(fake_frame(**changes)) == text
    assert ZolvFrame.__str__(self=fake_frame(**changes)) == text


def test_str_of_a_read_frame():
    frame = ZolvFrame(stream(SAMPLE))
    frame._read()
    assert str(frame) == (
        "ZolvFrame(seq=3, ack_nak_code=ack, len=20, src=01:1234, dst=02:abcd, control=0, "
        "data=[ZolvData(format=1, body=ZolvDefaultRequestResponse(object_id=000201, read_write=0, "
        "payload=[0102]))], crc=405d)"
    )


@pytest.mark.usefixtures("data_text")
def test_values_are_read_in_order_and_the_first_missing_one_is_reported():
    seen = []

    class Recorder:
        def __getattr__(self, name):
            seen.append(name)
            raise AttributeError(name)

    with pytest.raises(AttributeError, match="seq_num"):
        ZolvFrame.__str__(Recorder())
    assert seen == ["seq_num"]
    # any other value without a name fails there
    for code in (6.0, True, "ack"):
        with pytest.raises(AttributeError, match="name"):
            ZolvFrame.__str__(fake_frame(ack_nak_code=code))


def test_data_text_class_is_looked_up_at_every_call(monkeypatch):
    monkeypatch.setattr(module, "ZolvData", type("D", (), {"__str__": lambda data: "first"}))
    assert "data=[first]" in ZolvFrame.__str__(fake_frame())
    monkeypatch.setattr(module, "ZolvData", type("D", (), {"__str__": lambda data: "second"}))
    assert "data=[second]" in ZolvFrame.__str__(fake_frame())
    monkeypatch.delattr(module, "ZolvData")
    with pytest.raises(NameError, match="name 'ZolvData' is not defined"):
        ZolvFrame.__str__(fake_frame())


# The core's function objects, through ZolvFrame.__str__.
@pytest.mark.parametrize(
    "args, kwargs, message",
    [
        ((1, 2), {}, r"ZolvFrame.__str__\(\) takes 1 positional argument but 2 were given"),
        ((), {}, r"ZolvFrame.__str__\(\) missing 1 required positional argument: 'self'"),
        ((), {"other": 1}, r"ZolvFrame.__str__\(\) got an unexpected keyword argument 'other'"),
        ((1,), {"self": 1}, r"ZolvFrame.__str__\(\) got multiple values for argument 'self'"),
        # as the interpreter does: keywords are bound before the positional count is tested
        ((1, 2), {"other": 1}, r"ZolvFrame.__str__\(\) got an unexpected keyword argument 'other'$"),
        ((1, 2), {"self": 1}, r"ZolvFrame.__str__\(\) got multiple values for argument 'self'"),
        ((), {"sel": 1}, r"ZolvFrame.__str__\(\) got an unexpected keyword argument 'sel'. Did you mean 'self'\?$"),
    ],
)
def test_argument_errors(args, kwargs, message):
    with pytest.raises(TypeError, match=message):
        ZolvFrame.__str__(*args, **kwargs)


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: ZolvFrameGenerated(_io=None, root=None), "got an unexpected keyword argument 'root'. Did you mean '_root'?"),
        (lambda: ZolvFrameGenerated(None, None, None, None, x=1), "got an unexpected keyword argument 'x'"),
        (lambda: ZolvFrameGenerated(None, None, None, None, _io=1), "got multiple values for argument '_io'"),
        (lambda: ZolvFrameGenerated(None)._write__seq(_io=None), "got an unexpected keyword argument '_io'. Did you mean 'io'?"),
        (lambda: ZolvFrameGenerated(None, None, None, None), "takes from 1 to 4 positional arguments but 5 were given"),
    ],
)
def test_argument_errors_of_codec_methods(call, message):
    with pytest.raises(TypeError) as error:
        call()
    assert str(error.value).endswith(message)


@pytest.mark.parametrize(
    "change",
    [
        lambda f: delattr(f, "__module__"),
        lambda f: setattr(f, "__module__", 5),
        lambda f: setattr(f, "__qualname__", "\ud800"),
        lambda f: setattr(f, "__qualname__", "Elsewhere.__str__"),
    ],
)
def test_traceback_entry_is_fixed_when_the_function_is_made(change):
    method = fresh_module("zolv_frame_protocol.zolv_frame").ZolvFrame.__str__
    change(method)
    with pytest.raises(AttributeError) as error:
        method(object())
    names = [entry.name for entry in traceback.extract_tb(error.value.__traceback__)]
    assert names[-1] == "zolv_frame_protocol.zolv_frame.ZolvFrame.__str__"


def test_method_is_a_function_bound_like_one():
    method = ZolvFrame.__str__
    frame = ZolvFrame(stream(SAMPLE))
    assert (method.__name__, method.__qualname__, method.__module__) == (
        "__str__", "ZolvFrame.__str__", "zolv_frame_protocol.zolv_frame")
    assert method.__doc__ is None and method.__defaults__ is None
    assert method.__annotations__ == {"return": "str"}
    assert frame.__str__.__self__ is frame and frame.__str__.__func__ is method
    assert vars(ZolvFrame)["__str__"] is method


def test_traceback_names_the_method():
    try:
        ZolvFrame.__str__(object())
    except AttributeError as error:
        names = [entry.name for entry in traceback.extract_tb(error.__traceback__)]
    assert "zolv_frame_protocol.zolv_frame.ZolvFrame.__str__" in names


def test_module_and_class_shape():
    assert public_names(fresh_module("zolv_frame_protocol.zolv_frame")) == ["ZolvData", "ZolvFrameGenerated", "ZolvFrame"]
    assert module.ZolvFrameGenerated is ZolvFrameGenerated
    assert ZolvFrame.__bases__ == (ZolvFrameGenerated,)
    assert type(ZolvFrame) is type(ZolvFrameGenerated)
    assert (ZolvFrame.__module__, ZolvFrame.__qualname__, ZolvFrame.__doc__) == (
        "zolv_frame_protocol.zolv_frame", "ZolvFrame", None)
    assert list(vars(ZolvFrame)) == ["__module__", "__str__", "__doc__"]


# The codec engine, through the frame stand-in.
def test_frame_codec_round_trip_and_checks():
    frame = ZolvFrame(stream(SAMPLE + b"tail"))
    frame._read()
    frame._fetch_instances()
    frame._check()
    assert frame._io.pos() == len(SAMPLE)
    assert frame._root is frame and frame.data._root is frame.data and frame.data._parent is None
    out = out_stream(len(SAMPLE))
    frame._write__seq(out)
    assert written(out) == SAMPLE

    frame.crc16 = b"\x00"
    with pytest.raises(ConsistencyError) as error:
        frame._check()
    assert (error.value.id, error.value.actual, error.value.expected) == ("crc16", 1, 2)


def test_code_without_member_is_read_as_int_and_written_back():
    data = bytearray(SAMPLE)
    data[10] = 0x42
    frame = ZolvFrame(stream(data))
    frame._read()
    assert frame.ack_nak_code == 0x42
    out = out_stream(len(data))
    frame._write__seq(out)
    assert written(out) == bytes(data)


@pytest.mark.parametrize("cut", [0, 1, 5, 11, 15, 18])
def test_short_frame_keeps_the_fields_read_before(cut):
    frame = ZolvFrame(stream(SAMPLE[:cut]))
    with pytest.raises(EOFError):
        frame._read()
    assert hasattr(frame, "seq_num") == (cut >= 1)
    assert not hasattr(frame, "crc16")


def with_length(frame_length):
    return SAMPLE[:1] + frame_length.to_bytes(2, "little") + SAMPLE[3:]


@pytest.mark.parametrize("frame_length", [0, 1, 12])
def test_a_length_below_header_and_crc_is_a_validation_error(frame_length):
    frame = ZolvFrame(stream(with_length(frame_length)))
    with pytest.raises(ValidationLessThanError) as raised:
        frame._read()
    error = raised.value
    assert (error.min, error.actual, error.src_path, error.io) == (13, frame_length, "/seq/1", frame._io)
    assert str(error) == f"/seq/1: at pos 3: validation failed: not in range, min 13, but got {frame_length}"
    assert not hasattr(frame, "source_device_type")


# 13 leaves the data record no byte; 14 to 17 too few for its format, object id and read/write byte.
@pytest.mark.parametrize(
    "frame_length, requested, available", [(13, 1, 0), (14, 3, 0), (16, 3, 2), (17, 1, 0)]
)
def test_a_data_record_longer_than_its_length_is_an_end_of_stream(frame_length, requested, available):
    frame = ZolvFrame(stream(with_length(frame_length)))
    with pytest.raises(EOFError, match=f"^requested {requested} bytes, but only {available} bytes available$"):
        frame._read()
    assert not hasattr(frame, "crc16")


def test_the_data_record_reads_within_its_length_and_writes_back():
    data = bytes.fromhex("03130001123402abcd00070501020300aa0ff0")  # 19 bytes: the shortest payload
    frame = ZolvFrame(stream(data + b"\xee\xee"))
    frame._read()
    assert (frame.data.len_data, frame.data.body.payload, frame.crc16) == (6, b"\xaa", b"\x0f\xf0")
    assert frame._io.pos() == len(data)
    frame._check()
    out = out_stream(len(data))
    frame._write__seq(out)
    assert written(out) == data


@pytest.mark.parametrize(
    "setup, outcome",
    [
        ("", "ZolvData zolv_frame_protocol.zolv_data None "
             "cannot import name 'ZolvData' from 'zolv_frame_protocol.zolv_data' (unknown location)"),
        ("data.__file__ = '/d/zolv_data.py'", "ZolvData zolv_frame_protocol.zolv_data /d/zolv_data.py "
             "cannot import name 'ZolvData' from 'zolv_frame_protocol.zolv_data' (/d/zolv_data.py)"),
        ("data.__file__ = 5", "ZolvData zolv_frame_protocol.zolv_data None "
             "cannot import name 'ZolvData' from 'zolv_frame_protocol.zolv_data' (unknown location)"),
        # a module whose __name__ is not text, or missing, is named as the interpreter names it
        ("data.__name__ = 5", "ZolvData None None "
             "cannot import name 'ZolvData' from '<unknown module name>' (unknown location)"),
        ("del data.__name__", "ZolvData None None "
             "cannot import name 'ZolvData' from '<unknown module name>' (unknown location)"),
    ],
)
def test_failed_load_names_the_missing_name_and_leaves_no_module_behind(setup, outcome):
    import subprocess
    import sys

    code = (
        "import sys, types\n"
        "data = types.ModuleType('zolv_frame_protocol.zolv_data')\n"
        f"{setup}\n"
        "sys.modules['zolv_frame_protocol.zolv_data'] = data\n"
        "try:\n"
        "    import zolv_frame_protocol.zolv_frame\n"
        "except ImportError as e:\n"
        "    print(e.name_from, e.name, e.path, e, 'zolv_frame_protocol.zolv_frame' in sys.modules)\n"
    )
    result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
    assert result.stdout == outcome + " False\n", result.stderr


def test_functions_have_signatures():
    import inspect

    from zolv_frame_protocol.generated.zolv_event_log_request import ZolvEventLogRequest

    assert str(inspect.signature(ZolvFrame.__str__)) == "(self) -> 'str'"
    assert str(inspect.signature(ZolvEventLogRequest.__init__)) == "(self, _io=None, _parent=None, _root=None)"
    assert str(inspect.signature(ZolvEventLogRequest()._write__seq)) == "(io=None)"


@pytest.mark.parametrize("method", ["_fetch_instances", "_write__seq"])
def test_a_frame_that_holds_itself_stops_with_recursion_error(method):
    frame = ZolvFrame(stream(SAMPLE))
    frame._read()
    frame._io = out_stream(1 << 20)  # room for every nested write
    frame.data = frame
    with pytest.raises(RecursionError):
        getattr(frame, method)()
