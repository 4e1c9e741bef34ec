from fuzzing import assert_no_leak, fuzz_fields, fuzz_reader, random_inputs

from zolv_frame_protocol.generated.zolv_profile_log_2_record import ZolvProfileLog2Record
from zolv_frame_protocol.generated.zolv_profile_log_2_response import ZolvProfileLog2Response
from zolv_frame_protocol.generated.zolv_profile_log_record_status import ZolvProfileLogRecordStatus
from zolv_frame_protocol.generated.zolv_profile_log_response import ZolvProfileLogResponse
from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream
from zolv_frame_protocol.zolv_profile_log_1_record import ZolvProfileLog1Record, zolv_profile_log_1_record_pretty_print
from zolv_frame_protocol.zolv_profile_log_1_response import (
    ZolvProfileLog1Response,
    zolv_decode_profile_log_1_response,
)
from zolv_frame_protocol.zolv_profile_log_request import ZolvProfileLogRequest

STATUS_FLAGS = ["unused_4", "unused_5", "unused_6", "unused_7", "unused_8", "unused_9", "unused_10", "reset",
                "valid_data", "power_fail", "minor_time_error", "major_time_error", "comms_error",
                "unused_1", "unused_2", "unused_3"]
LINKS = ["_io", "_parent", "_root"]
DATA = bytes(range(1, 101))


def reading(make):
    def make_read():
        obj = make(KaitaiStream(BytesIO(DATA)))
        obj._read()
        return obj
    return make_read


def test_record_status():
    fuzz_reader(ZolvProfileLogRecordStatus, max_len=4)
    fuzz_fields(reading(ZolvProfileLogRecordStatus), STATUS_FLAGS + LINKS)


def test_log_2_record():
    for twin in (False, True, None, "x"):
        fuzz_reader(lambda io: ZolvProfileLog2Record(twin, io), max_len=40, count=500)
    fields = ["is_twin_element", "timestamp", "status", "active_export_a", "reactive_import_a", "reactive_export_a",
              "voltage", "active_export_b", "reactive_import_b", "reactive_export_b"] + LINKS
    fuzz_fields(reading(lambda io: ZolvProfileLog2Record(True, io)), fields)


def test_log_2_response():
    for twin in (False, True):
        fuzz_reader(lambda io: ZolvProfileLog2Response(twin, io), max_len=90, count=500)
    fields = ["is_twin_element", "request_timestamp", "records"] + LINKS
    fuzz_fields(reading(lambda io: ZolvProfileLog2Response(False, io)), fields)


def test_profile_log_response():
    for len_data in (0, 84, None):
        fuzz_reader(lambda io: ZolvProfileLogResponse(len_data, io), max_len=100, count=500)
    fuzz_fields(reading(lambda io: ZolvProfileLogResponse(84, io)), ["len_data", "timestamp", "payload"] + LINKS)


def test_log_1_record_and_request_text_forms():
    fuzz_reader(ZolvProfileLog1Record, max_len=20)
    fuzz_reader(ZolvProfileLogRequest, max_len=10)
    fields = ["timestamp", "status", "import_a", "import_b"] + LINKS
    fuzz_fields(reading(ZolvProfileLog1Record), fields)
    fuzz_fields(reading(ZolvProfileLogRequest), ["timestamp", "object_id"] + LINKS)
    fuzz_fields(lambda: type("Duck", (), {})(), ["timestamp_datetime", "import_a", "import_b", "status"],
                count=300)
    for value in (None, 1, object()):
        try:
            zolv_profile_log_1_record_pretty_print(value)
        except AttributeError:
            pass


def decode_round():
    odd = [bytearray(DATA), memoryview(DATA), None, "x"]
    for data in [*random_inputs(3, 500, 70), *odd]:
        try:
            str(zolv_decode_profile_log_1_response(data))
        except Exception:
            pass


def test_log_1_response():
    fuzz_reader(ZolvProfileLog1Response, max_len=70, count=1000)
    fuzz_fields(reading(ZolvProfileLog1Response), ["request_timestamp", "records"] + LINKS)
    assert_no_leak(decode_round)
