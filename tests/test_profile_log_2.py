import pytest
from conftest import out_stream, stream, written

import zolv_frame_protocol.generated.zolv_profile_log_2_record as record_module
import zolv_frame_protocol.generated.zolv_profile_log_2_response as response_module
from zolv_frame_protocol.generated.zolv_profile_log_2_record import ZolvProfileLog2Record
from zolv_frame_protocol.generated.zolv_profile_log_2_response import ZolvProfileLog2Response
from zolv_frame_protocol.generated.zolv_profile_log_record_status import ZolvProfileLogRecordStatus
from zolv_frame_protocol.vendor.kaitaistruct import ConsistencyError, EndOfStreamError

SINGLE = bytes.fromhex("01000000" "0080" "02000000" "03000000" "04000000" "05000000")
TWIN = SINGLE + bytes.fromhex("06000000" "07000000" "08000000")
TWIN_FIELDS = ["active_export_b", "reactive_import_b", "reactive_export_b"]
FALSY = [False, None, 0, "", []]
TRUTHY = [True, 1, "0", "x", [0]]


def record(twin, data):
    rec = ZolvProfileLog2Record(twin, stream(data))
    rec._read()
    return rec


def response(twin, data):
    resp = ZolvProfileLog2Response(twin, stream(data))
    resp._read()
    return resp


def response_bytes(twin, stamp=b"\x00\x00\x00\x01"):
    return stamp + (TWIN * 2 if twin else SINGLE * 3)


def test_module_names_and_docs():
    assert [k for k in vars(record_module) if not k.startswith("__")] == [
        "kaitaistruct", "ReadWriteKaitaiStruct", "KaitaiStream", "BytesIO", "zolv_profile_log_record_status",
        "ZolvProfileLog2Record"]
    assert [k for k in vars(response_module) if not k.startswith("__")] == [
        "kaitaistruct", "ReadWriteKaitaiStruct", "KaitaiStream", "BytesIO", "zolv_profile_log_2_record",
        "ZolvProfileLog2Response"]
    assert record_module.zolv_profile_log_record_status.__name__ == "zolv_frame_protocol.generated.zolv_profile_log_record_status"
    assert len(ZolvProfileLog2Record.__doc__) == 371 and ZolvProfileLog2Record.__doc__.endswith("periods\n    ")
    assert len(ZolvProfileLog2Response.__doc__) == 208 and ZolvProfileLog2Response.__doc__.startswith(
        "Profile logs are a special type of message in the ZOLV. The response for\n    a profile log type 2 request is")


# Log-2 record

@pytest.mark.parametrize("twin", FALSY + TRUTHY)
def test_record_layout_follows_the_truth_of_is_twin_element(twin):
    io = stream(TWIN + b"\xee" * 4)
    rec = ZolvProfileLog2Record(twin, io)
    rec._read()
    size = 34 if twin else 22
    assert io.pos() == size
    assert (rec.timestamp, rec.active_export_a, rec.reactive_import_a, rec.reactive_export_a, rec.voltage) == (
        1, 2, 3, 4, 5)
    assert rec.status.valid_data and not rec.status.reset
    if twin:
        assert [getattr(rec, n) for n in TWIN_FIELDS] == [6, 7, 8]
    else:
        assert not any(hasattr(rec, n) for n in TWIN_FIELDS)
    out = out_stream(size)
    rec._write__seq(out)
    assert written(out) == TWIN[:size]
    assert rec._io is out and rec.status._io is out
    assert rec.is_twin_element is twin
    assert rec._check() is None and rec._fetch_instances() is None


def test_record_status_is_its_own_root():
    rec = record(False, SINGLE)
    assert type(rec.status) is ZolvProfileLogRecordStatus
    assert rec.status._parent is None and rec.status._root is rec.status
    assert rec._root is rec and rec._parent is None


def test_twin_record_made_single_writes_22_bytes():
    rec = record(True, TWIN)
    rec.is_twin_element = False
    out = out_stream(34)
    rec._write__seq(out)
    assert written(out) == SINGLE
    assert rec.reactive_export_b == 8 and rec._check() is None


def test_single_record_made_twin_fails_after_22_bytes():
    rec = record(False, SINGLE)
    rec.is_twin_element = True
    out = out_stream(34)
    with pytest.raises(AttributeError, match="active_export_b"):
        rec._write__seq(out)
    assert written(out) == SINGLE


class Refuses:
    def __bool__(self):
        raise RuntimeError("no truth")


def test_truth_failure_comes_after_the_fixed_part():
    io = stream(TWIN)
    rec = ZolvProfileLog2Record(Refuses(), io)
    with pytest.raises(RuntimeError):
        rec._read()
    assert io.pos() == 22 and rec.voltage == 5
    with pytest.raises(RuntimeError):
        rec._check()
    with pytest.raises(RuntimeError):
        rec._fetch_instances()


def test_record_short_inside_status_keeps_the_new_status():
    rec = ZolvProfileLog2Record(False, stream(SINGLE[:5]))
    with pytest.raises(EndOfStreamError):
        rec._read()
    assert rec.timestamp == 1 and not hasattr(rec.status, "valid_data") and rec.status.unused_4 is False


def test_unread_record():
    rec = ZolvProfileLog2Record(True)
    assert rec._check() is None
    with pytest.raises(AttributeError, match="status"):
        rec._fetch_instances()


@pytest.mark.parametrize("value", [-1, 2**32, "1"])
def test_record_unwritable_value(value):
    rec = record(False, SINGLE)
    rec.voltage = value
    with pytest.raises(Exception):
        rec._write__seq(out_stream(22))


# Log-2 response

@pytest.mark.parametrize("twin, count", [(False, 3), (True, 2)])
def test_response_reads_its_records_and_writes_them_back(twin, count):
    data = response_bytes(twin)
    io = stream(data)
    resp = ZolvProfileLog2Response(twin, io)
    resp._read()
    assert io.is_eof()
    assert resp.request_timestamp == 1
    assert len(resp.records) == count
    assert all(type(r) is ZolvProfileLog2Record and r.is_twin_element is twin for r in resp.records)
    assert all(r._parent is None and r._root is r for r in resp.records)
    assert resp._check() is None and resp._fetch_instances() is None
    out = out_stream(len(data))
    resp._write__seq(out)
    assert written(out) == data
    assert all(r._io is out for r in resp.records)


@pytest.mark.parametrize("twin, used", [(False, 70), (True, 72)])
def test_80_byte_response_leaves_the_tail(twin, used):
    data = (response_bytes(twin) + bytes(range(10)))[:80]
    io = stream(data)
    resp = ZolvProfileLog2Response(twin, io)
    resp._read()
    assert io.pos() == used
    out = out_stream(80)
    resp._write__seq(out)
    assert written(out) == data[:used]


def test_request_timestamp_is_big_endian():
    assert response(False, response_bytes(False, b"\x01\x00\x00\x00")).request_timestamp == 16777216


@pytest.mark.parametrize("twin", FALSY + TRUTHY)
def test_every_record_gets_the_callers_object(twin):
    resp = response(twin, response_bytes(bool(twin)))
    assert len(resp.records) == (2 if twin else 3)
    assert all(r.is_twin_element is twin for r in resp.records)


def test_check_errors():
    resp = response(False, response_bytes(False))
    resp.is_twin_element = True
    with pytest.raises(ConsistencyError) as err:
        resp._check()
    assert (err.value.id, err.value.actual, err.value.expected) == ("records", 3, 2)


@pytest.mark.parametrize(
    "twin, record_flags, error",
    [
        (True, [], ("records", 0, 2)),
        (False, [False] * 4, ("records", 4, 3)),
        (True, [True, False], ("records", False, True)),
        (False, [0, None, False], ("records", None, False)),
        (True, [1, 1], None),
        (False, [0, 0, False], None),
    ],
)
def test_check_count_then_record_flags(twin, record_flags, error):
    resp = ZolvProfileLog2Response(twin)
    resp.records = [ZolvProfileLog2Record(flag) for flag in record_flags]
    if error is None:
        assert resp._check() is None
        return
    with pytest.raises(ConsistencyError) as err:
        resp._check()
    assert (err.value.id, err.value.actual, err.value.expected) == error


def test_write_ignores_the_flag():
    resp = response(True, response_bytes(True))
    resp.is_twin_element = False
    resp.records = resp.records[:1]
    out = out_stream(80)
    resp._write__seq(out)
    assert written(out) == b"\x00\x00\x00\x01" + TWIN


def test_short_response_keeps_the_records_read():
    data = response_bytes(False)[: 4 + 22 + 10]
    resp = ZolvProfileLog2Response(False, stream(data))
    with pytest.raises(EndOfStreamError):
        resp._read()
    assert resp.request_timestamp == 1 and len(resp.records) == 1


def test_untestable_flag_leaves_an_empty_list():
    resp = ZolvProfileLog2Response(Refuses(), stream(response_bytes(False)))
    with pytest.raises(RuntimeError):
        resp._read()
    assert resp.records == []


def test_unread_response():
    resp = ZolvProfileLog2Response(False)
    for method in (resp._check, resp._fetch_instances):
        with pytest.raises(AttributeError, match="records"):
            method()
    with pytest.raises(AttributeError):
        resp._read()
