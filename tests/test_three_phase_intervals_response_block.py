import types

import pytest

from conftest import out_stream, stream, written
from three_phase import block_bytes, consistency_args, header_bytes, record_bytes
from zolv_frame_protocol.generated import zolv_profile_three_phase_intervals_response_block as block_module
from zolv_frame_protocol.generated.zolv_profile_three_phase_interval_record import (
    ZolvProfileThreePhaseIntervalRecord as RecordGenerated,
)
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_block_header import (
    ZolvProfileThreePhaseIntervalsBlockHeader as Header,
)
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_request import (
    ZolvProfileThreePhaseIntervalsRequest as Request,
)
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_response_frame import (
    ZolvProfileThreePhaseIntervalsResponseFrame as Frame,
)
from zolv_frame_protocol.vendor.kaitaistruct import ConsistencyError, EndOfStreamError

Block = block_module.ZolvProfileThreePhaseIntervalsResponseBlock


@pytest.mark.parametrize(
    "n, len_data, count, unread",
    [
        (3, 43, 2, 0),
        (3, 50, 2, 7),  # a remainder after the last whole record stays unread
        (0, 11, 2, 1),
        (0, 6, 0, 0),
        (1, 15, 1, 0),
        (2, 52, 4, 0),
        (2, 61, 4, 9),
        (255, 771, 0, 0),
        (255, 771 + 2 * 1022, 2, 0),
    ],
)
def test_read_counts_records_from_len_data_then_writes_them(n, len_data, count, unread):
    data = block_bytes(n, count) + bytes([0xEE]) * unread
    assert len(data) == len_data
    io = stream(data + b"\x77")
    block = Block(len_data, io)
    block._read()
    assert io.pos() == len_data - unread
    header = block.block_header
    assert (type(header), header._parent, header._root, header._io) == (Header, None, header, io)
    assert header.num_channel_ids == n and len(block.intervals) == count
    for k, record in enumerate(block.intervals):
        assert type(record) is RecordGenerated and (record._parent, record._root) == (None, record)
        assert record.num_channel_data == n and record.channel_data == [1000 * k + i for i in range(n)]
    assert block._check() is None and block._fetch_instances() is None
    out = out_stream(len_data - unread)
    block._write__seq(out)
    assert written(out) == data[: len_data - unread] and header._io is out


@pytest.mark.parametrize("n, len_data, count", [(0, 5, -1), (3, 14, -1), (0, 0, -3), (1, -100, -19)])
def test_len_data_below_the_header_reads_no_record_and_fails_the_check(n, len_data, count):
    block = Block(len_data, stream(header_bytes(n) + record_bytes(n, 0)))
    block._read()
    assert block.intervals == [] and block._io.pos() == 6 + 3 * n
    with pytest.raises(ConsistencyError) as err:
        block._check()
    assert consistency_args(err.value) == ("intervals", 0, count)


def read_block(n=2, count=2):
    block = Block(len(block_bytes(n, count)), stream(block_bytes(n, count)))
    block._read()
    return block


def test_check_reports_the_count_then_each_records_channel_count():
    block = read_block()
    block.intervals.append(block.intervals[0])
    block.intervals[1].num_channel_data = 5
    with pytest.raises(ConsistencyError) as err:  # both wrong: the count is reported
        block._check()
    assert consistency_args(err.value) == ("intervals", 3, 2)
    block.intervals.pop()
    with pytest.raises(ConsistencyError) as err:
        block._check()
    assert consistency_args(err.value) == ("intervals", 5, 2)
    block.len_data += 10  # the expected count follows the current len_data
    block.intervals[1].num_channel_data = 2
    with pytest.raises(ConsistencyError) as err:
        block._check()
    assert consistency_args(err.value) == ("intervals", 2, 3)


def test_check_does_not_check_the_header():
    block = read_block()
    block.block_header.channel_ids = [b"\x01"]
    assert block._check() is None


def test_write_writes_every_record_of_the_list():
    block = read_block(n=1, count=1)
    block.intervals *= 3
    out = out_stream(9 + 3 * 6)
    block._write__seq(out)
    assert written(out) == header_bytes(1) + record_bytes(1, 0) * 3


@pytest.mark.parametrize(
    "len_data, message",
    [("43", "unsupported operand"), (43.0, "'float' object cannot be interpreted as an integer"), (None, "unsupported operand")],
)
def test_len_data_of_wrong_type_fails_after_the_header(len_data, message):
    block = Block(len_data, stream(block_bytes(3, 2)))
    with pytest.raises(TypeError, match=message):
        block._read()
    assert block.block_header.num_channel_ids == 3 and block.intervals == []


@pytest.mark.parametrize("len_data", [10**6, 2**63, 10**40])
def test_huge_len_data_reads_until_the_stream_ends(len_data):
    block = Block(len_data, stream(block_bytes(2, 3) + b"\x01\x02\x03"))
    with pytest.raises(EndOfStreamError):
        block._read()
    assert len(block.intervals) == 3  # the record that ran short is not appended


def test_short_header_leaves_the_partial_header_and_no_intervals():
    block = Block(43, stream(header_bytes(3)[:10]))
    with pytest.raises(EndOfStreamError):
        block._read()
    assert block.block_header.channel_ids == [b"\x00\xc0\x01"] and not hasattr(block, "intervals")


def test_records_are_built_through_the_module_global_with_count_and_stream(monkeypatch):
    built = []

    class Spy:
        def __init__(self, *args, **kwargs):
            built.append((args, kwargs))

        def _read(self):
            pass

    monkeypatch.setattr(block_module, "zolv_profile_three_phase_interval_record",
                        types.SimpleNamespace(ZolvProfileThreePhaseIntervalRecord=Spy))
    block = Block(10, stream(header_bytes(0)))
    block._read()
    assert built == [((0, block._io), {})] * 2 and all(type(r) is Spy for r in block.intervals)


@pytest.mark.parametrize(
    "cls, params",
    [(Block, (1,)), (Frame, (1,)), (Header, ()), (Request, ())],
)
def test_construction_stores_links_and_takes_itself_as_root_when_given_a_false_one(cls, params):
    io, parent, root = object(), object(), object()
    obj = cls(*params, io, parent, root)
    assert (obj._io, obj._parent, obj._root) == (io, parent, root)
    for false_root in (None, 0, ""):
        obj = cls(*params, _io=io, _root=false_root)
        assert (obj._io, obj._parent, obj._root) == (io, None, obj)
    with pytest.raises(TypeError):
        cls(*params, io, parent, root, None)
    if params:
        with pytest.raises(TypeError, match="len_data"):
            cls()
