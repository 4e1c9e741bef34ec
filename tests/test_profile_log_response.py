import pytest
from conftest import out_stream, stream, written

import zolv_frame_protocol.generated.zolv_profile_log_response as module
from zolv_frame_protocol.generated.zolv_profile_log_response import ZolvProfileLogResponse
from zolv_frame_protocol.vendor.kaitaistruct import ConsistencyError, EndOfStreamError

STAMP = b"\x01\x00\x00\x00"
PAYLOAD = bytes(range(80))


def read(len_data, data):
    io = stream(data)
    resp = ZolvProfileLogResponse(len_data, io)
    resp._read()
    return resp, io


def test_module_names_and_doc():
    assert [k for k in vars(module) if not k.startswith("__")] == [
        "kaitaistruct", "ReadWriteKaitaiStruct", "KaitaiStream", "BytesIO", "ZolvProfileLogResponse"]
    assert ZolvProfileLogResponse.__doc__ == "Profile log response for profile logs 1 and 2."


@pytest.mark.parametrize(
    "len_data, data, used",
    [
        (5, STAMP + PAYLOAD, 4),
        (6, STAMP + PAYLOAD, 84),
        (100, STAMP + PAYLOAD + bytes(16), 84),
        (True, STAMP + PAYLOAD, 4),
        (5.5, STAMP + PAYLOAD, 84),
        (0, STAMP, 4),
    ],
)
def test_payload_only_when_len_data_is_above_5(len_data, data, used):
    resp, io = read(len_data, data)
    assert io.pos() == used
    assert resp.timestamp == 1
    if used == 84:
        assert resp.payload == PAYLOAD
    else:
        assert not hasattr(resp, "payload")
    assert resp._check() is None and resp._fetch_instances() is None
    out = out_stream(len(data))
    resp._write__seq(out)
    assert written(out) == data[:used]
    assert resp._io is out


def test_timestamp_is_little_endian():
    assert read(0, b"\x00\x00\x00\x01")[0].timestamp == 16777216


def test_wrong_payload_length_is_checked_not_refused_by_the_writer():
    resp, _ = read(84, STAMP + PAYLOAD)
    resp.payload = PAYLOAD[:79]
    with pytest.raises(ConsistencyError) as err:
        resp._check()
    assert (err.value.id, err.value.actual, err.value.expected) == ("payload", 79, 80)
    out = out_stream(100)
    resp._write__seq(out)
    assert written(out) == STAMP + PAYLOAD[:79]


def test_len_data_changed_after_reading():
    resp, _ = read(84, STAMP + PAYLOAD)
    resp.len_data = 0
    resp.payload = b""
    assert resp._check() is None
    out = out_stream(84)
    resp._write__seq(out)
    assert written(out) == STAMP


def test_incomparable_len_data():
    resp = ZolvProfileLogResponse(None, stream(STAMP + PAYLOAD))
    with pytest.raises(TypeError):
        resp._read()
    assert resp.timestamp == 1 and resp._io.pos() == 4 and not hasattr(resp, "payload")
    for method in (resp._check, resp._fetch_instances):
        with pytest.raises(TypeError):
            method()
    out = out_stream(84)
    with pytest.raises(TypeError):
        resp._write__seq(out)
    assert written(out) == STAMP


@pytest.mark.parametrize("len_data, data, timestamp_set", [(0, STAMP[:3], False), (84, STAMP + PAYLOAD[:79], True)])
def test_short_input(len_data, data, timestamp_set):
    resp = ZolvProfileLogResponse(len_data, stream(data))
    with pytest.raises(EndOfStreamError):
        resp._read()
    assert hasattr(resp, "timestamp") == timestamp_set and not hasattr(resp, "payload")


def test_missing_payload_when_the_test_holds():
    resp, _ = read(5, STAMP + PAYLOAD)
    resp.len_data = 84
    with pytest.raises(AttributeError, match="payload"):
        resp._check()
    with pytest.raises(AttributeError, match="payload"):
        resp._write__seq(out_stream(84))


def test_constructor_stores_in_order_and_roots():
    resp = ZolvProfileLogResponse(len_data=7, _root=[])
    assert (resp.len_data, resp._io, resp._parent, resp._root) == (7, None, None, resp)
    assert list(vars(resp)) == ["_io", "_parent", "_root", "len_data"]
