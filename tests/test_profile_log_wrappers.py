import pytest
from conftest import out_stream, stream, written

import zolv_frame_protocol.zolv_profile_log_1_record as record_module
import zolv_frame_protocol.zolv_profile_log_1_response as response_module
import zolv_frame_protocol.zolv_profile_log_request as request_module
from zolv_frame_protocol.util import zolv_epoch_seconds_to_datetime
from zolv_frame_protocol.vendor.kaitaistruct import EndOfStreamError
from zolv_frame_protocol.zolv_profile_log_1_record import (
    ZolvProfileLog1Record,
    zolv_profile_log_1_record_pretty_print,
)
from zolv_frame_protocol.zolv_profile_log_1_response import (
    ZolvProfileLog1Response,
    zolv_decode_profile_log_1_response,
)
from zolv_frame_protocol.zolv_profile_log_request import ZolvProfileLogRequest

# Stand-in log-1 record: timestamp u4le, status 2 bytes, import_a u4le, import_b u4le.
RECORD = bytes.fromhex("40dd4f65" "0080" "d2040000" "00000000")  # 2023-11-11 20:00:00 UTC, 1234, 0
RECORD_TEXT = (
    "ZolvProfileLog1Record(timestamp=2023-11-11 20:00:00+00:00, import_a=1234, import_b=0, "
    "status=ZolvProfileLogRecordStatus(reset=False, valid_data=True, power_fail=False, "
    "minor_time_error=False, major_time_error=False, comms_error=False))"
)
RESPONSE = bytes.fromhex("00000100") + RECORD * 4


class Counter:
    """A conversion function that counts its calls."""

    def __init__(self):
        self.calls = []

    def __call__(self, seconds):
        self.calls.append(seconds)
        return f"T{seconds}"


class Duck:
    timestamp_datetime = "when"
    import_a = 7
    import_b = "b"
    status = object()


def names(module):
    return [k for k in vars(module) if not k.startswith("__")]


def read_record(data=RECORD):
    rec = ZolvProfileLog1Record(stream(data))
    rec._read()
    return rec


def test_module_names_in_load_order():
    assert names(record_module) == [
        "datetime", "zolv_epoch_seconds_to_datetime", "ZolvProfileLog1RecordGenerated",
        "zolv_profile_log_record_status_pretty_print", "ZolvProfileLog1Record", "zolv_profile_log_1_record_pretty_print"]
    assert names(response_module) == [
        "ZolvProfileLog1ResponseGenerated", "ZolvProfileLog1Record", "zolv_profile_log_1_record_pretty_print",
        "BytesIO", "KaitaiStream", "ZolvProfileLog1Response", "zolv_decode_profile_log_1_response"]
    assert names(request_module) == [
        "zolv_epoch_seconds_to_datetime", "ZolvProfileLogRequestGenerated", "ZolvProfileLogRequest"]
    assert ZolvProfileLog1Record.__bases__ == (record_module.ZolvProfileLog1RecordGenerated,)
    assert ZolvProfileLog1Response.__bases__ == (response_module.ZolvProfileLog1ResponseGenerated,)
    assert ZolvProfileLogRequest.__bases__ == (request_module.ZolvProfileLogRequestGenerated,)
    assert "__init__" not in vars(ZolvProfileLog1Record) and ZolvProfileLog1Record.__doc__ is None
    assert response_module.ZolvProfileLog1Record is ZolvProfileLog1Record
    assert ZolvProfileLog1Record.timestamp_datetime.fget.__annotations__ == {"return": "datetime"}
    assert zolv_decode_profile_log_1_response.__annotations__ == {
        "profile_log": "bytes", "return": "ZolvProfileLog1Response"}


@pytest.mark.parametrize(
    "seconds, text",
    [(0, "1970-01-01 00:00:00+00:00"), (1700000000, "2023-11-14 22:13:20+00:00"), (2**32 - 1, "2106-02-07 06:28:15+00:00")],
)
def test_epoch_stand_in_is_unix_utc(seconds, text):
    assert format(zolv_epoch_seconds_to_datetime(seconds), "") == text


# Log-1 record

def test_record_text_form():
    rec = read_record()
    assert str(rec) == zolv_profile_log_1_record_pretty_print(rec) == RECORD_TEXT
    assert zolv_profile_log_1_record_pretty_print(rec=rec) == RECORD_TEXT


def test_any_object_with_the_attributes_prints_under_the_fixed_name(monkeypatch):
    monkeypatch.setattr(record_module, "zolv_profile_log_record_status_pretty_print", lambda s: "S")
    assert zolv_profile_log_1_record_pretty_print(Duck()) == (
        "ZolvProfileLog1Record(timestamp=when, import_a=7, import_b=b, status=S)")


def test_timestamp_datetime_converts_at_every_read(monkeypatch):
    convert = Counter()
    monkeypatch.setattr(record_module, "zolv_epoch_seconds_to_datetime", convert)
    rec = read_record()
    assert rec.timestamp_datetime == "T1699732800"
    rec.timestamp = 5
    assert rec.timestamp_datetime == "T5"
    assert str(rec).startswith("ZolvProfileLog1Record(timestamp=T5, ")
    assert convert.calls == [1699732800, 5, 5]
    with pytest.raises(AttributeError):
        rec.timestamp_datetime = 1
    with pytest.raises(AttributeError):
        del rec.timestamp_datetime
    assert "timestamp_datetime" not in vars(rec)


@pytest.mark.parametrize(
    "missing, attribute_read",
    [("zolv_epoch_seconds_to_datetime", "timestamp"), ("zolv_profile_log_record_status_pretty_print", "status")],
)
def test_record_names_are_looked_up_at_call_time(monkeypatch, missing, attribute_read):
    rec = read_record()
    monkeypatch.delattr(record_module, missing)
    seen = []

    class Watching(ZolvProfileLog1Record):
        def __getattribute__(self, name):
            seen.append(name)
            return super().__getattribute__(name)

    watched = Watching(stream(RECORD))
    watched._read()
    seen.clear()
    with pytest.raises(NameError, match=missing):
        str(watched)
    assert attribute_read not in seen
    with pytest.raises(NameError):
        str(rec)


class StrSubclass(str):
    pass


@pytest.mark.parametrize(
    "result, error",
    [(StrSubclass("x"), "Expected str, got StrSubclass"), (b"x", "Expected str, got bytes"), (1, "Expected str, got int")],
)
def test_record_str_result_test(monkeypatch, result, error):
    monkeypatch.setattr(record_module, "zolv_profile_log_1_record_pretty_print", lambda rec: result)
    with pytest.raises(TypeError, match=error):
        read_record().__str__()


def test_record_str_passes_none_and_exact_str(monkeypatch):
    rec = read_record()
    monkeypatch.setattr(record_module, "zolv_profile_log_1_record_pretty_print", lambda r: None)
    assert rec.__str__() is None
    monkeypatch.setattr(record_module, "zolv_profile_log_1_record_pretty_print", lambda r: "own")
    assert str(rec) == "own"
    monkeypatch.delattr(record_module, "zolv_profile_log_1_record_pretty_print")
    with pytest.raises(NameError):
        str(rec)


def test_record_missing_attribute_stops_the_text():
    class NoImportB:
        timestamp_datetime = 1
        import_a = 2

        @property
        def status(self):
            raise AssertionError("status read")

    with pytest.raises(AttributeError, match="import_b"):
        zolv_profile_log_1_record_pretty_print(NoImportB())


# Log-1 response

def test_decode_reads_four_wrapper_records():
    resp = zolv_decode_profile_log_1_response(RESPONSE)
    assert type(resp) is ZolvProfileLog1Response
    assert resp.request_timestamp == 256
    assert len(resp.records) == 4
    assert all(type(r) is ZolvProfileLog1Record for r in resp.records)
    assert all(r._io is resp._io and r._parent is None and r._root is r for r in resp.records)
    assert str(resp) == "ZolvProfileLog1Response(records=" + ", ".join([RECORD_TEXT] * 4) + ")"
    assert [str(r) for r in resp.records] == [RECORD_TEXT] * 4
    out = out_stream(len(RESPONSE))
    resp._write__seq(out)
    assert written(out) == RESPONSE
    assert zolv_decode_profile_log_1_response(profile_log=RESPONSE).request_timestamp == 256


def test_decode_ignores_trailing_bytes_and_fails_when_short():
    resp = zolv_decode_profile_log_1_response(RESPONSE + b"\xff" * 9)
    assert resp._io.pos() == len(RESPONSE)
    with pytest.raises(EndOfStreamError):
        zolv_decode_profile_log_1_response(RESPONSE[: 4 + 3 * len(RECORD)])


class BytesSubclass(bytes):
    pass


@pytest.mark.parametrize(
    "value, type_name",
    [(bytearray(RESPONSE), "bytearray"), (memoryview(RESPONSE), "memoryview"), (None, "NoneType"),
     (BytesSubclass(RESPONSE), "BytesSubclass"), (RESPONSE.hex(), "str")],
)
def test_decode_accepts_exactly_bytes(value, type_name):
    with pytest.raises(TypeError) as err:
        zolv_decode_profile_log_1_response(value)
    assert str(err.value) == f"Argument 'profile_log' has incorrect type (expected bytes, got {type_name})"


def test_response_read_keeps_what_it_read_before_failing():
    resp = ZolvProfileLog1Response(stream(RESPONSE[:-1]))
    with pytest.raises(EndOfStreamError):
        resp._read()
    assert resp.request_timestamp == 256 and len(resp.records) == 3


def test_response_text_with_few_records_and_ignores_request_timestamp(monkeypatch):
    resp = zolv_decode_profile_log_1_response(RESPONSE)
    resp.request_timestamp = 1
    assert str(resp).count("ZolvProfileLog1Record(") == 4
    resp.records = []
    assert str(resp) == "ZolvProfileLog1Response(records=)"
    monkeypatch.setattr(response_module, "zolv_profile_log_1_record_pretty_print", lambda r: f"<{r}>")
    resp.records = (1, 2)
    assert str(resp) == "ZolvProfileLog1Response(records=<1>, <2>)"
    resp.records = [3]
    assert str(resp) == "ZolvProfileLog1Response(records=<3>)"


@pytest.mark.parametrize("records, error", [(None, TypeError), ([object()], AttributeError)])
def test_response_text_errors(records, error):
    resp = ZolvProfileLog1Response(None)
    with pytest.raises(AttributeError, match="records"):
        str(resp)
    resp.records = records
    with pytest.raises(error):
        str(resp)


def test_response_non_text_record_fails_in_the_join(monkeypatch):
    monkeypatch.setattr(response_module, "zolv_profile_log_1_record_pretty_print", lambda r: 1)
    resp = zolv_decode_profile_log_1_response(RESPONSE)
    with pytest.raises(TypeError, match="expected str instance"):
        str(resp)


@pytest.mark.parametrize(
    "name", ["ZolvProfileLog1Response", "KaitaiStream", "BytesIO", "ZolvProfileLog1Record",
             "zolv_profile_log_1_record_pretty_print"])
def test_response_names_are_looked_up_at_call_time(monkeypatch, name):
    resp = zolv_decode_profile_log_1_response(RESPONSE)
    monkeypatch.delattr(response_module, name)
    with pytest.raises(NameError, match=name):
        zolv_decode_profile_log_1_response(RESPONSE)
        str(resp)


def test_response_builds_records_from_the_current_global(monkeypatch):
    class Other(ZolvProfileLog1Record):
        pass

    monkeypatch.setattr(response_module, "ZolvProfileLog1Record", Other)
    resp = zolv_decode_profile_log_1_response(RESPONSE)
    assert all(type(r) is Other for r in resp.records)


# Profile-log request (stand-in layout: object_id 3 bytes, timestamp u4le)

def read_request(data=bytes.fromhex("0a0b0c" "40dd4f65")):
    req = ZolvProfileLogRequest(stream(data))
    req._read()
    return req


def test_request_text_form():
    assert str(read_request()) == "ZolvProfileLogRequest(timestamp=2023-11-11 20:00:00+00:00, )"


def test_request_converts_the_current_timestamp_once_per_call(monkeypatch):
    convert = Counter()
    monkeypatch.setattr(request_module, "zolv_epoch_seconds_to_datetime", convert)
    req = read_request()
    assert str(req) == "ZolvProfileLogRequest(timestamp=T1699732800, )"
    req.timestamp = 3
    req.object_id = b"zzz"
    assert str(req) == "ZolvProfileLogRequest(timestamp=T3, )"
    assert convert.calls == [1699732800, 3]


def test_request_errors(monkeypatch):
    with pytest.raises(AttributeError, match="timestamp"):
        str(ZolvProfileLogRequest(None))
    monkeypatch.delattr(request_module, "zolv_epoch_seconds_to_datetime")
    with pytest.raises(NameError, match="zolv_epoch_seconds_to_datetime"):
        str(ZolvProfileLogRequest(None))  # before timestamp is read
