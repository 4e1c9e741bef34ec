import pytest
from fuzzing import fuzz_fields, fuzz_reader

from conftest import stream
from three_phase import block_bytes, record_bytes
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_block_header import (
    ZolvProfileThreePhaseIntervalsBlockHeader as Header,
)
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_request import (
    ZolvProfileThreePhaseIntervalsRequest as Request,
)
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_response_block import (
    ZolvProfileThreePhaseIntervalsResponseBlock as Block,
)
from zolv_frame_protocol.generated.zolv_profile_three_phase_intervals_response_frame import (
    ZolvProfileThreePhaseIntervalsResponseFrame as Frame,
)
from zolv_frame_protocol.zolv_profile_three_phase_interval_record import ZolvProfileThreePhaseIntervalRecord as Record
from zolv_frame_protocol.zolv_profile_three_phase_interval_record_status import (
    ZolvProfileThreePhaseIntervalRecordStatus as Status,
)

LINKS = ["_io", "_parent", "_root"]
FLAGS = ["valid_data", "power_fail", "phase_1_voltage_failure", "phase_2_voltage_failure",
         "phase_3_voltage_failure", "security_access", "md_reset", "time_update", "log_reset", "reserved"]

READERS = {
    "header": Header,
    "request": Request,
    "block-stream-size": lambda io: Block(io.size(), io),
    "block-fixed": lambda io: Block(40, io),
    "block-huge": lambda io: Block(2**70, io),
    "frame-stream-size": lambda io: Frame(io.size(), io),
    "frame-fixed": lambda io: Frame(6, io),
    "record-text": lambda io: Record(3, io),
    "status-text": Status,
}


@pytest.mark.parametrize("make", READERS.values(), ids=READERS.keys())
def test_readers_survive_random_bytes(make):
    fuzz_reader(make, max_len=96)


def reader(make, data):
    def make_read():
        obj = make(stream(data))
        obj._read()
        return obj
    return make_read


VALUE_CASES = {
    "header": (reader(Header, block_bytes(3, 0)),
               ["block_start_time", "interval_duration", "num_channel_ids", "channel_ids"]),
    "request": (reader(Request, bytes.fromhex("010000012c00000258aabbccdd")),
                ["profile_number", "start_time", "end_time", "trailing_fixed"]),
    "block": (reader(lambda io: Block(io.size(), io), block_bytes(2, 3)), ["len_data", "block_header", "intervals"]),
    "frame": (reader(lambda io: Frame(io.size(), io), bytes.fromhex("858301020304")),
              ["len_data", "block_is_last_flag", "block_number", "frame_is_last_flag", "frame_number", "frame_data"]),
    "record-text": (reader(lambda io: Record(2, io), record_bytes(2, 5)), ["num_channel_data", "status", "channel_data"]),
    "status-text": (reader(Status, b"\xa5\x5a"), FLAGS),
}


@pytest.mark.parametrize("make_read, fields", VALUE_CASES.values(), ids=VALUE_CASES.keys())
def test_odd_field_values_fail_cleanly(make_read, fields):
    fuzz_fields(make_read, fields + LINKS)
