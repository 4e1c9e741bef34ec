import pytest

from conftest import out_stream, stream, written
from three_phase import consistency_args
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_response_frame import (
    ZolvProfileThreePhaseIntervalsResponseFrame as Frame,
)
from zolv_frame_protocol.vendor.kaitaistruct import ConsistencyError, EndOfStreamError, InvalidArgumentError

NUMBERING = ["block_is_last_flag", "block_number", "frame_is_last_flag", "frame_number"]
FIELDS = NUMBERING + ["frame_data"]


@pytest.mark.parametrize(
    "hex_bytes, values",
    [
        ("858301020304", (True, 5, True, 3, b"\x01\x02\x03\x04")),
        ("ff7f", (True, 127, False, 127, b"")),
        ("0080", (False, 0, True, 0, b"")),
        ("7f00aa", (False, 127, False, 0, b"\xaa")),
    ],
)
def test_read_fields_then_write_the_same_bytes(hex_bytes, values):
    data = bytes.fromhex(hex_bytes)
    io = stream(data + b"\x11\x22\x33\x44")
    frame = Frame(len(data), io)
    frame._read()
    assert tuple(getattr(frame, f) for f in FIELDS) == values
    assert type(frame.block_is_last_flag) is bool and io.pos() == len(data)
    assert frame._check() is None and frame._fetch_instances() is None
    out = out_stream(len(data))
    frame._write__seq(out)
    assert written(out) == data


def test_write_passes_flags_through_int_and_numbers_to_the_7_bit_writer():
    frame = Frame(4)
    frame.block_is_last_flag, frame.block_number = 1, 0x85  # above 127: the runtime keeps the low 7 bits
    frame.frame_is_last_flag, frame.frame_number = False, 0x7F
    frame.frame_data = b"\x01\x02\x03"  # longer than len_data - 2: written whole
    out = out_stream(5)
    frame._write__seq(out)
    assert written(out) == bytes.fromhex("857f010203")


@pytest.mark.parametrize(
    "len_data, data, found, expected",
    [(6, b"\x01\x02\x03", 3, 4), (6, b"\x00" * 5, 5, 4), (1, b"", 0, -1), (0, b"", 0, -2)],
)
def test_check_compares_the_data_with_len_data_minus_2(len_data, data, found, expected):
    frame = Frame(len_data)
    frame.frame_data = data
    with pytest.raises(ConsistencyError) as err:
        frame._check()
    assert consistency_args(err.value) == ("frame_data", found, expected)


@pytest.mark.parametrize(
    "len_data, data, error, set_fields",
    [
        (6, b"", EndOfStreamError, []),
        (6, b"\x85", EndOfStreamError, NUMBERING[:2]),
        (6, b"\x85\x83\x01", EndOfStreamError, NUMBERING),
        (2**62, b"\x85\x83\x01", EndOfStreamError, NUMBERING),  # no allocation of the asked size
        (1, b"\x85\x83", InvalidArgumentError, NUMBERING),  # a negative count goes to the runtime untested
        ("6", b"\x85\x83\x01\x02\x03\x04", TypeError, NUMBERING),
    ],
)
def test_failed_read_keeps_the_numbering_fields(len_data, data, error, set_fields):
    frame = Frame(len_data, stream(data))
    with pytest.raises(error):
        frame._read()
    assert [f for f in FIELDS if hasattr(frame, f)] == set_fields
