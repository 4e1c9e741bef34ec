import pytest

from conftest import out_stream, stream, written
from three_phase import consistency_args
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_block_header import (
    ZolvProfileThreePhaseIntervalsBlockHeader as Header,
)
from zolv_frame_protocol.vendor.kaitaistruct import ConsistencyError, EndOfStreamError

ID_A, ID_B = b"\x01\x02\x03", b"\x04\x05\x06"
MANY_IDS = [bytes([i, i ^ 0xFF, 7]) for i in range(255)]


@pytest.mark.parametrize(
    "data, start, duration, ids",
    [
        (bytes.fromhex("010200000f02") + ID_A + ID_B, 513, 15, [ID_A, ID_B]),
        (bytes.fromhex("ffffffff0000"), 0xFFFFFFFF, 0, []),
        (bytes.fromhex("000000010aff") + b"".join(MANY_IDS), 0x01000000, 10, MANY_IDS),
    ],
    ids=["two-ids", "no-ids", "255-ids"],
)
def test_read_fields_then_write_the_same_bytes(data, start, duration, ids):
    io = stream(data + b"\xee\xee")
    header = Header(io)
    assert header._read() is None
    assert (header.block_start_time, header.interval_duration, header.num_channel_ids, header.channel_ids) == (
        start, duration, len(ids), ids)
    assert io.pos() == len(data) == 6 + 3 * len(ids)  # the trailing bytes stay for the caller
    assert header._check() is None and header._fetch_instances() is None
    out = out_stream(len(data))
    header._write__seq(out)
    assert header._io is out and written(out) == data


@pytest.mark.parametrize(
    "count, ids, error_args",
    [
        (3, [ID_A, ID_B], ("channel_ids", 2, 3)),
        (2, [ID_A, b"\x01\x02"], ("channel_ids", 2, 3)),
        (2, [b"\x01\x02\x03\x04", ID_A], ("channel_ids", 4, 3)),
        (3, [b"\x01\x02"], ("channel_ids", 1, 3)),  # both wrong: the count is reported
        (0, [], None),
        (1, [b"\xff\xff\xff"], None),  # contents are never tested
    ],
)
def test_check_counts_and_widths(count, ids, error_args):
    header = Header()
    header.num_channel_ids, header.channel_ids = count, ids
    if error_args is None:
        assert header._check() is None
        return
    with pytest.raises(ConsistencyError) as err:
        header._check()
    assert consistency_args(err.value) == error_args


class RecordedList(list):
    """A list that notes each len() and each entry read."""

    def __init__(self, items):
        super().__init__(items)
        self.seen = []

    def __len__(self):
        self.seen.append("len")
        return super().__len__()

    def __getitem__(self, i):
        self.seen.append(i)
        return super().__getitem__(i)


@pytest.mark.parametrize(
    "count, ids, seen",
    [
        (2, [ID_A, ID_B], ["len", "len", 0, 1]),  # the count, then one len() for the walk over the entries
        (2, [ID_A, b"\x01"], ["len", "len", 0, 1, 1]),  # the wrong entry is read again for the error
        (3, [ID_A, ID_B], ["len", "len"]),  # the length is taken again for the error
    ],
)
def test_check_takes_the_length_once_for_the_entries(count, ids, seen):
    header = Header()
    header.num_channel_ids, header.channel_ids = count, RecordedList(ids)
    try:
        header._check()
    except ConsistencyError:
        pass
    assert header.channel_ids.seen == seen


def test_check_of_an_entry_without_length_is_type_error():
    header = Header()
    header.num_channel_ids, header.channel_ids = 1, [5]
    with pytest.raises(TypeError):
        header._check()


def test_write_takes_the_stored_count_and_every_entry_whole():
    header = Header()
    header.block_start_time, header.interval_duration, header.num_channel_ids = 1, 2, 9
    header.channel_ids = [b"\xaa", b"\xbb\xcc\xdd\xee"]
    out = out_stream(11)
    header._write__seq(out)
    assert written(out) == bytes.fromhex("01000000" "02" "09" "aa" "bbccddee")


@pytest.mark.parametrize(
    "data, set_fields, ids",
    [
        (b"", [], None),
        (bytes.fromhex("0102000005"), ["block_start_time", "interval_duration"], None),
        (bytes.fromhex("010200000502") + ID_A + b"\x04\x05", ["block_start_time", "interval_duration",
                                                             "num_channel_ids", "channel_ids"], [ID_A]),
    ],
)
def test_short_input_keeps_what_was_read(data, set_fields, ids):
    header = Header(stream(data))
    with pytest.raises(EndOfStreamError):
        header._read()
    fields = ["block_start_time", "interval_duration", "num_channel_ids", "channel_ids"]
    assert [f for f in fields if hasattr(header, f)] == set_fields
    if ids is not None:
        assert header.channel_ids == ids


def test_write_with_a_missing_field_keeps_the_bytes_before_it():
    header = Header()
    header.block_start_time, header.interval_duration = 7, 1
    out = out_stream(16)
    with pytest.raises(AttributeError):
        header._write__seq(out)
    assert written(out) == bytes.fromhex("0700000001")
