import pytest
from fuzzing import fuzz_fields, fuzz_reader

from zolv_frame_protocol.generated.zolv_event_log_request import ZolvEventLogRequest
from zolv_frame_protocol.generated.zolv_event_log_response import ZolvEventLogResponse
from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream

RESPONSE = bytes.fromhex("0102030100000000210500000000ff0c") + bytes(48)
REQUEST = bytes.fromhex("01020307")
LINKS = ["_io", "_root", "_parent"]


def reader(cls, data):
    def make_read():
        obj = cls(KaitaiStream(BytesIO(data)))
        obj._read()
        return obj
    return make_read


def read_entry():
    return reader(ZolvEventLogResponse, RESPONSE)().events[1]


@pytest.mark.parametrize("make, max_len", [(ZolvEventLogResponse, 80), (ZolvEventLogRequest, 8)])
def test_reader_survives_random_bytes(make, max_len):
    fuzz_reader(make, max_len=max_len)


@pytest.mark.parametrize(
    "make_read, fields",
    [
        (reader(ZolvEventLogResponse, RESPONSE), ["object_id", "read_write", "events", *LINKS]),
        (read_entry, ["timestamp", "event_id", "event_set", *LINKS]),
        (reader(ZolvEventLogRequest, REQUEST), ["object_id", "log_idx", *LINKS]),
    ],
)
def test_codec_survives_odd_field_values(make_read, fields):
    fuzz_fields(make_read, fields)
