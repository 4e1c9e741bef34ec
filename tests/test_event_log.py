import struct
import subprocess
import sys
import types

import pytest
from conftest import out_stream, stream, written

from zolv_frame_protocol.generated import zolv_event_log_request, zolv_event_log_response
from zolv_frame_protocol.generated.zolv_event_log_request import ZolvEventLogRequest
from zolv_frame_protocol.generated.zolv_event_log_response import ZolvEventLogResponse
from zolv_frame_protocol.vendor.kaitaistruct import ConsistencyError, EndOfStreamError

Response = ZolvEventLogResponse
EventRec = ZolvEventLogResponse.EventRec
Kind = ZolvEventLogResponse.EventIdType
Flag = ZolvEventLogResponse.ReadWriteFlags


def entry(timestamp, kind, event_set):
    return timestamp.to_bytes(4, "little") + bytes([kind, event_set])


EVENTS = [
    (513, 33, 5), (0xFFFFFFFF, 1, 0), (0x80000000, 105, 255), (7, 34, 1), (8, 85, 2),
    (9, 17, 3), (10, 11, 4), (11, 15, 6), (12, 61, 7), (0x12345678, 98, 9),
]
FULL = bytes.fromhex("01020301") + b"".join(entry(*e) for e in EVENTS)
assert len(FULL) == 64


def read_response(data=FULL):
    response = Response(stream(data))
    response._read()
    return response


def write(obj, size=128):
    io = out_stream(size)
    obj._write__seq(io)
    return written(io)


class RecordingError(Exception):
    """Stands in for the runtime's ConsistencyError: keeps the arguments as given."""


def check_args(obj, monkeypatch, module):
    monkeypatch.setattr(module, "kaitaistruct", types.SimpleNamespace(ConsistencyError=RecordingError))
    with pytest.raises(RecordingError) as raised:
        obj._check()
    return raised.value.args


# --- response: read, write back -------------------------------------------------


def test_response_reads_every_field_and_writes_back_byte_for_byte():
    io = stream(FULL + b"\xee\xee")
    response = Response(io)
    assert response._read() is None
    assert io.pos() == 64
    assert response.object_id == b"\x01\x02\x03"
    assert response.read_write is Flag.write
    assert [(e.timestamp, e.event_id, e.event_set) for e in response.events] == [
        (t, Kind(k), s) for t, k, s in EVENTS
    ]
    assert response.events[0].event_id is Kind.event_power_up
    assert all(e._parent is response and e._root is response and e._io is io for e in response.events)
    assert response._check() is None
    assert response._fetch_instances() is None
    assert write(response) == FULL


def test_write_makes_the_output_stream_every_objects_io():
    response = read_response()
    io = out_stream(64)
    response._write__seq(io=io)
    assert response._io is io and all(e._io is io for e in response.events)


def test_second_read_takes_the_next_64_bytes_into_a_new_list():
    second = FULL[:4] + entry(1, 2, 3) * 10
    response = Response(stream(FULL + second))
    response._read()
    first_events = response.events
    response._read()
    assert response.events is not first_events and len(first_events) == 10
    assert [(e.timestamp, e.event_id) for e in response.events] == [(1, Kind.bm_faulty_contactor)] * 10


class Appends(list):
    """A list that records what is appended to it."""

    def append(self, item):
        self.appended = getattr(self, "appended", 0) + 1
        super().append(item)


def test_each_entry_goes_to_the_list_the_field_holds_when_it_is_appended(monkeypatch):
    class RebindingEvent(EventRec):
        def _read(self):
            super()._read()
            if not isinstance(self._parent.events, Appends):  # the first entry rebinds its parent's list
                self._parent.events = Appends()

    monkeypatch.setattr(Response, "EventRec", RebindingEvent)
    response = read_response()
    assert type(response.events) is Appends and response.events.appended == 10
    assert [e.timestamp for e in response.events] == [e[0] for e in EVENTS]


@pytest.mark.parametrize("code", [0, 12, 14, 45, 60, 79, 82, 100, 103, 106, 255])
def test_kind_without_member_reads_as_int_and_writes_back(code):
    data = FULL[:10] + entry(4, code, 8) + FULL[16:]
    response = read_response(data)
    assert type(response.events[1].event_id) is int and response.events[1].event_id == code
    assert write(response) == data


@pytest.mark.parametrize("code", [1, 11, 15, 44, 61, 78, 80, 81, 83, 99, 104, 105])
def test_kind_with_member_reads_as_member(code):
    response = read_response(FULL[:10] + entry(4, code, 8) + FULL[16:])
    assert response.events[1].event_id is Kind(code)


@pytest.mark.parametrize("code, value", [(0, Flag.read), (1, Flag.write), (2, 2), (255, 255)])
def test_read_write_flag_reads_and_writes_back(code, value):
    data = FULL[:3] + bytes([code]) + FULL[4:]
    response = read_response(data)
    assert response.read_write == value and type(response.read_write) is type(value)
    assert write(response) == data


@pytest.mark.parametrize(
    "event_id, written_byte",
    [
        (Kind.zigbee_shutodwn_err, 98),
        (200, 200),   # a plain integer is written as itself
        (0, 0),
    ],
)
def test_event_id_is_written_as_member_value_or_plain_int(event_id, written_byte):
    response = read_response()
    response.events[1].event_id = event_id
    assert write(response)[14] == written_byte


@pytest.mark.parametrize(
    "field, value, error",
    [
        ("event_id", "x", AttributeError),       # neither a member nor an int
        ("event_id", 256, struct.error),         # the runtime writer's range error
        ("event_set", -1, struct.error),
        ("timestamp", 2**32, struct.error),
    ],
)
def test_bad_entry_value_fails_after_the_bytes_before_it(field, value, error):
    response = read_response()
    setattr(response.events[1], field, value)
    io = out_stream(64)
    with pytest.raises(error):
        response._write__seq(io)
    offset = {"timestamp": 10, "event_id": 14, "event_set": 15}[field]
    assert io.pos() == offset and written(io) == FULL[:offset]


@pytest.mark.parametrize(
    "change, expected",
    [
        (lambda r: setattr(r, "object_id", b"\xaa\xbb"), b"\xaa\xbb" + FULL[3:]),
        (lambda r: setattr(r, "object_id", b"\xaa\xbb\xcc\xdd"), b"\xaa\xbb\xcc\xdd" + FULL[3:]),
        (lambda r: r.events.pop(), FULL[:58]),
        (lambda r: r.events.append(r.events[0]), FULL + FULL[4:10]),
    ],
)
def test_write_takes_fields_as_they_are_without_checking(change, expected):
    response = read_response()
    change(response)
    assert write(response) == expected


@pytest.mark.parametrize(
    "make, writer",
    [(Response, "write_bytes"), (EventRec, "write_u4le"), (ZolvEventLogRequest, "write_bytes")],
)
def test_write_without_a_stream_reports_the_stream_before_the_fields(make, writer):
    # `self._io.write_bytes(self.object_id)`: the writer is looked up before the field is read
    with pytest.raises(AttributeError, match=f"'NoneType' object has no attribute '{writer}'"):
        make()._write__seq()


# --- response: checks -----------------------------------------------------------

OTHER = object()


def _break_root(r, i):
    r.events[i]._root = None


def _break_parent(r, i):
    r.events[i]._parent = OTHER


def _break_both(r, i):
    r.events[i]._root = OTHER
    r.events[i]._parent = OTHER


@pytest.mark.parametrize(
    "change, expected",
    [
        (lambda r: setattr(r, "object_id", b"\x01\x02"), ("object_id", 2, 3)),
        (lambda r: setattr(r, "object_id", b"\x01\x02\x03\x04"), ("object_id", 4, 3)),
        # the identifier comes first, before the count
        (lambda r: (setattr(r, "object_id", b""), r.events.pop()), ("object_id", 0, 3)),
        (lambda r: r.events.pop(), ("events", 9, 10)),
        # the count comes before any link
        (lambda r: (r.events.append(EventRec()), _break_root(r, 0)), ("events", 11, 10)),
        (lambda r: _break_root(r, 4), ("events", None, "ROOT")),
        (lambda r: _break_parent(r, 9), ("events", OTHER, "SELF")),
        (lambda r: _break_both(r, 2), ("events", OTHER, "ROOT")),
        # entries in order: an earlier broken parent before a later broken root
        (lambda r: (_break_parent(r, 1), _break_root(r, 3)), ("events", OTHER, "SELF")),
        (lambda r: setattr(r, "events", [EventRec() for _ in range(10)]), ("events", None, "ROOT")),
    ],
)
def test_response_check_failure(monkeypatch, change, expected):
    root = types.SimpleNamespace()  # a true root handed in by the caller
    response = Response(stream(FULL), None, root)
    response._read()
    change(response)
    args = check_args(response, monkeypatch, zolv_event_log_response)
    substitute = {"ROOT": root, "SELF": response}
    assert args == tuple(substitute.get(a, a) if isinstance(a, str) else a for a in expected)


def test_link_test_uses_inequality():
    class EqualToAll:
        def __eq__(self, other):
            return True

        def __ne__(self, other):
            return False

    response = read_response()
    for e in response.events:
        e._root = e._parent = EqualToAll()
    assert response._check() is None


def test_check_raises_the_runtime_consistency_error():
    response = read_response()
    response.object_id = b"\x01"
    with pytest.raises(ConsistencyError) as raised:
        response._check()
    assert (raised.value.id, raised.value.actual, raised.value.expected) == ("object_id", 1, 3)


# --- response: short input ------------------------------------------------------


@pytest.mark.parametrize("cut", [0, 2, 3, 4, 9, 10, 13, 40, 63])
def test_short_input_keeps_what_was_read_and_no_partial_entry(cut):
    response = Response(stream(FULL[:cut]))
    with pytest.raises(EndOfStreamError):
        response._read()
    assert getattr(response, "object_id", None) == (FULL[:3] if cut >= 3 else None)
    assert getattr(response, "read_write", None) == (Flag.write if cut >= 4 else None)
    if cut < 4:
        assert not hasattr(response, "events")
    else:
        assert len(response.events) == (cut - 4) // 6
        assert write(response) == FULL[: 4 + 6 * len(response.events)]


# --- response: construction and class tree --------------------------------------


@pytest.mark.parametrize("root", [None, False, 0, [], ""])
def test_false_root_makes_the_response_its_own_root(root):
    response = Response(stream(FULL), _root=root)
    response._read()
    assert response._root is response
    assert all(e._root is response and e._parent is response for e in response.events)
    assert response._check() is None


def test_true_root_is_kept_and_handed_to_entries():
    root = object()
    parent = object()
    response = Response(stream(FULL), parent, root)
    response._read()
    assert response._parent is parent and response._root is root
    assert all(e._root is root for e in response.events)


@pytest.mark.parametrize("args, root", [((), None), ((None, None, False), False), ((None, None, 0), 0)])
def test_entry_root_is_stored_as_given(args, root):
    rec = EventRec(*args)
    assert rec._root is root and rec._io is None and rec._parent is None
    assert rec._check() is None and rec._fetch_instances() is None


def test_root_truth_test_error_passes_out_after_io_and_parent():
    class Untestable:
        def __bool__(self):
            raise ValueError("no truth")

    response = Response.__new__(Response)
    with pytest.raises(ValueError, match="no truth"):
        response.__init__("io", "parent", Untestable())
    assert (response._io, response._parent) == ("io", "parent") and not hasattr(response, "_root")


def test_enumerations():
    assert len(Kind) == 80 and len(Kind.__members__) == 80
    values = [m.value for m in Kind]
    assert values == sorted(values) and values[0] == 1 and values[-1] == 105
    missing = {0, 12, 13, 14, *range(45, 61), 79, 82, 100, 101, 102, 103}
    assert set(values) == set(range(1, 106)) - missing
    assert Kind(34) is Kind.event_power_dn and Kind(85) is Kind.event_power_down
    assert Kind(84) is Kind.event_power_up_2 and Kind(67).name == "spare_0040_2"
    assert Kind.dsp_error != 17 and Kind.dsp_error.value == 17
    assert [(m.name, m.value) for m in Flag] == [("read", 0), ("write", 1)]
    assert Flag.read != 0
    assert Kind.__qualname__ == "ZolvEventLogResponse.EventIdType"
    assert Flag.__qualname__ == "ZolvEventLogResponse.ReadWriteFlags"
    assert Kind.__module__ == Flag.__module__ == "zolv_frame_protocol.generated.zolv_event_log_response"


METHODS = ["__init__", "_read", "_fetch_instances", "_write__seq", "_check"]


@pytest.mark.parametrize(
    "module, globals_in_order, cls, qualname, doc, members",
    [
        (
            zolv_event_log_response,
            ["kaitaistruct", "ReadWriteKaitaiStruct", "KaitaiStream", "BytesIO", "Enum", "ZolvEventLogResponse"],
            Response, "ZolvEventLogResponse", "Event log response - 10 event entries.\n    ",
            ["EventIdType", "ReadWriteFlags", *METHODS, "EventRec"],
        ),
        (
            zolv_event_log_response, None, EventRec, "ZolvEventLogResponse.EventRec", None, METHODS,
        ),
        (
            zolv_event_log_request,
            ["kaitaistruct", "ReadWriteKaitaiStruct", "KaitaiStream", "BytesIO", "ZolvEventLogRequest"],
            ZolvEventLogRequest, "ZolvEventLogRequest",
            "Event log format (format 0x05). Like default except the read_write field\n"
            "    becomes an index from 0 - 9 to ranges of log entries. When building the\n"
            "    wrapping ZolvData be sure to set format and read_write properly.\n    ",
            METHODS,
        ),
    ],
)
def test_class_tree(module, globals_in_order, cls, qualname, doc, members):
    if globals_in_order is not None:
        assert [k for k in vars(module) if not k.startswith("__")] == globals_in_order
    assert cls.__bases__ == (module.ReadWriteKaitaiStruct,)
    assert cls.__qualname__ == qualname and cls.__module__ == module.__name__
    assert cls.__doc__ == doc
    assert [k for k in vars(cls) if k not in ("__module__", "__doc__", "__qualname__")] == members
    for name in METHODS:
        method = vars(cls)[name]
        assert method.__qualname__ == f"{qualname}.{name}"
        assert method.__module__ == module.__name__
    assert vars(cls)["__init__"].__defaults__ == (None, None, None)
    assert vars(cls)["_write__seq"].__defaults__ == (None,)
    assert vars(cls)["_read"].__defaults__ is None


@pytest.mark.parametrize(
    "call",
    [
        lambda: Response(None, None, None, None),
        lambda: read_response()._read(1),
        lambda: read_response()._write__seq(out_stream(64), out_stream(64)),
        lambda: read_response()._write__seq(stream=None),
        lambda: ZolvEventLogRequest(_io=None, _bad=1),
        lambda: ZolvEventLogRequest()._check(None),
    ],
)
def test_arguments_that_do_not_fit_raise_type_error(call):
    with pytest.raises(TypeError):
        call()


# --- request ----------------------------------------------------------------------


@pytest.mark.parametrize(
    "data, object_id, log_idx",
    [
        ("01020307", b"\x01\x02\x03", 7),
        ("aabbcc0a", b"\xaa\xbb\xcc", 10),
        ("000000ff", b"\x00\x00\x00", 255),
    ],
)
def test_request_reads_and_writes_back(data, object_id, log_idx):
    io = stream(bytes.fromhex(data) + b"\xee\xee")
    request = ZolvEventLogRequest(io)
    assert request._read() is None
    assert io.pos() == 4
    assert (request.object_id, request.log_idx) == (object_id, log_idx)
    assert request._check() is None and request._fetch_instances() is None
    assert write(request) == bytes.fromhex(data)


@pytest.mark.parametrize("object_id", [b"", b"\x01\x02", b"\x01\x02\x03\x04"])
def test_request_check_and_unchecked_write_of_a_wrong_identifier(monkeypatch, object_id):
    request = ZolvEventLogRequest(stream(b"\x01\x02\x03\x07"))
    request._read()
    request.object_id = object_id
    assert check_args(request, monkeypatch, zolv_event_log_request) == ("object_id", len(object_id), 3)
    assert write(request) == object_id + b"\x07"


@pytest.mark.parametrize("data, object_id", [(b"", None), (b"\x01\x02", None), (b"\x01\x02\x03", b"\x01\x02\x03")])
def test_request_short_input(data, object_id):
    request = ZolvEventLogRequest(stream(data))
    with pytest.raises(EndOfStreamError):
        request._read()
    assert getattr(request, "object_id", None) == object_id
    assert not hasattr(request, "log_idx")


@pytest.mark.parametrize("root", [None, 0, ""])
def test_request_false_root_is_own_root(root):
    request = ZolvEventLogRequest(None, None, root)
    assert request._root is request and request._fetch_instances() is None
    assert ZolvEventLogRequest(None, None, "r")._root == "r"


# --- loading: the runtime's API version ---------------------------------------------

FAKE_RUNTIME = """
import sys, types
import zolv_frame_protocol.vendor as vendor
fake = types.ModuleType("zolv_frame_protocol.vendor.kaitaistruct")
fake.ReadWriteKaitaiStruct = type("ReadWriteKaitaiStruct", (), {{}})
fake.KaitaiStream = fake.BytesIO = object
fake.__version__ = "0.x-fake"
version = {version!r}
if version is not None:
    fake.API_VERSION = version
sys.modules[fake.__name__] = fake
vendor.kaitaistruct = fake
try:
    import zolv_frame_protocol.generated.{module} as m
except Exception as e:
    print(type(e).__name__, e, "zolv_frame_protocol.generated.{module}" in sys.modules)
else:
    print("loaded", m.kaitaistruct is fake)
"""


@pytest.mark.parametrize("module", ["zolv_event_log_response", "zolv_event_log_request"])
@pytest.mark.parametrize(
    "version, outcome",
    [
        (None, "loaded True"),
        ((0, 9), "loaded True"),
        ((0, 10), "loaded True"),
        ((1, 0), "loaded True"),
        ((0, 8), "Exception Incompatible Kaitai Struct Python API: 0.9 or later is required, "
                 "but you have 0.x-fake False"),
        ((0, 8, 99), "Exception Incompatible Kaitai Struct Python API: 0.9 or later is required, "
                     "but you have 0.x-fake False"),
    ],
)
def test_runtime_api_version(module, version, outcome):
    code = FAKE_RUNTIME.format(version=version, module=module)
    result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
    assert (result.stdout.strip(), result.stderr) == (outcome, "")
