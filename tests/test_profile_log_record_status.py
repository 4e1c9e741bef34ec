import pytest
from conftest import out_stream, stream, written

import zolv_frame_protocol.generated.zolv_profile_log_record_status as module
from zolv_frame_protocol.generated.zolv_profile_log_record_status import ZolvProfileLogRecordStatus
from zolv_frame_protocol.vendor.kaitaistruct import EndOfStreamError

FLAGS = ["unused_4", "unused_5", "unused_6", "unused_7", "unused_8", "unused_9", "unused_10", "reset",
         "valid_data", "power_fail", "minor_time_error", "major_time_error", "comms_error",
         "unused_1", "unused_2", "unused_3"]


def read(data):
    status = ZolvProfileLogRecordStatus(stream(data))
    status._read()
    return status


def test_module_names_and_doc():
    assert [k for k in vars(module) if not k.startswith("__")] == [
        "kaitaistruct", "ReadWriteKaitaiStruct", "KaitaiStream", "BytesIO", "ZolvProfileLogRecordStatus"]
    assert ZolvProfileLogRecordStatus.__doc__ == (
        "Profile log records have 2 bytes reserved for setting status flags.\n"
        "    This type defines the flags in the 2 bytes.\n    ")


@pytest.mark.parametrize("position", range(16))
def test_each_bit_sets_exactly_its_flag(position):
    data = (0x8000 >> position).to_bytes(2, "big")
    status = read(data)
    assert [getattr(status, name) for name in FLAGS] == [i == position for i in range(16)]
    assert all(type(getattr(status, name)) is bool for name in FLAGS)


@pytest.mark.parametrize("data", ["0000", "ffff", "a55a", "0180", "8001"])
def test_round_trip_keeps_every_bit(data):
    io = stream(bytes.fromhex(data) + b"\x11\x22\x33\x44")
    status = ZolvProfileLogRecordStatus(io)
    status._read()
    assert io.read_u4le() == 0x44332211  # byte-aligned after the 16 bits
    out = out_stream(2)
    status._write__seq(out)
    assert written(out) == bytes.fromhex(data)
    assert status._io is out


def test_integer_flags_write_as_bits():
    status = read(b"\x00\x00")
    status.reset, status.valid_data, status.comms_error = 1, 1, 0
    out = out_stream(2)
    status._write__seq(out)
    assert written(out) == b"\x01\x80"


def test_one_byte_fails_at_valid_data_with_the_first_byte_set():
    status = ZolvProfileLogRecordStatus(stream(b"\x01"))
    with pytest.raises(EndOfStreamError):
        status._read()
    assert [getattr(status, name) for name in FLAGS[:8]] == [False] * 7 + [True]
    assert not hasattr(status, "valid_data")


def test_unread_object():
    status = ZolvProfileLogRecordStatus(None, None, 0)
    assert status._root is status and status._parent is None
    assert status._check() is None and status._fetch_instances() is None
    with pytest.raises(AttributeError, match="unused_4"):
        status._write__seq(out_stream(2))


def test_uncastable_flag_fails_at_that_flag():
    status = read(b"\xff\xff")
    status.reset = "x"
    out = out_stream(2)
    with pytest.raises(ValueError):
        status._write__seq(out)
