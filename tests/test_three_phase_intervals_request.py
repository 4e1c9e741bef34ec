import enum

import pytest

from conftest import out_stream, stream, written
from three_phase import consistency_args
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_request import (
    ZolvProfileThreePhaseIntervalsRequest as Request,
)
from zolv_frame_protocol.vendor.kaitaistruct import ConsistencyError, EndOfStreamError

ProfileNumber = Request.ProfileNumber
FIELDS = ["profile_number", "start_time", "end_time", "trailing_fixed"]
TAIL = "0000012c00000258aabbccdd"


def test_profile_number_is_a_plain_enumeration():
    assert issubclass(ProfileNumber, enum.Enum) and ProfileNumber.__qualname__ == Request.__qualname__ + ".ProfileNumber"
    assert [(m.name, m.value) for m in ProfileNumber] == [("profile_0", 0), ("profile_1", 1), ("reset", 255)]
    assert ProfileNumber(255) is ProfileNumber.reset and ProfileNumber.reset != 255


@pytest.mark.parametrize(
    "code, profile",
    [("01", ProfileNumber.profile_1), ("00", ProfileNumber.profile_0), ("ff", ProfileNumber.reset),
     ("02", 2), ("fe", 254)],
)
def test_read_fields_then_write_the_same_bytes(code, profile):
    data = bytes.fromhex(code + TAIL)
    io = stream(data + bytes(7))
    request = Request(io)
    request._read()
    assert tuple(getattr(request, f) for f in FIELDS) == (profile, 300, 600, b"\xaa\xbb\xcc\xdd")
    assert type(request.profile_number) is type(profile) and io.pos() == 13
    assert request._check() is None and request._fetch_instances() is None
    # A code without a member stays the integer the read gave, and is written as that integer.
    out = out_stream(13)
    request._write__seq(out)
    assert written(out) == data


@pytest.mark.parametrize("trailing", [b"", b"\x01\x02\x03", b"\x01\x02\x03\x04\x05"])
def test_check_wants_four_trailing_bytes(trailing):
    request = Request()
    request.trailing_fixed = trailing
    with pytest.raises(ConsistencyError) as err:
        request._check()
    assert consistency_args(err.value) == ("trailing_fixed", len(trailing), 4)


def test_write_without_check_writes_trailing_bytes_whole():
    request = Request()
    request.profile_number, request.start_time, request.end_time = ProfileNumber.reset, 1, 2
    request.trailing_fixed = b"\x09" * 6
    out = out_stream(15)
    request._write__seq(out)
    assert written(out) == bytes.fromhex("ff" "00000001" "00000002" "090909090909")


@pytest.mark.parametrize("length, set_fields", [(0, []), (1, FIELDS[:1]), (8, FIELDS[:2]), (12, FIELDS[:3])])
def test_short_input_keeps_what_was_read(length, set_fields):
    request = Request(stream(bytes.fromhex("01" + TAIL)[:length]))
    with pytest.raises(EndOfStreamError):
        request._read()
    assert [f for f in FIELDS if hasattr(request, f)] == set_fields


def test_write_with_a_missing_field_keeps_the_bytes_before_it():
    request = Request()
    request.profile_number, request.start_time = ProfileNumber.profile_0, 0x01020304
    out = out_stream(13)
    with pytest.raises(AttributeError):
        request._write__seq(out)
    assert written(out) == bytes.fromhex("0001020304")
