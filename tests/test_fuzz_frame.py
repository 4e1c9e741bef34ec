from fuzzing import fuzz_fields, fuzz_reader

from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream
from zolv_frame_protocol.zolv_frame import ZolvFrame

FRAME = bytes.fromhex("03140001123402abcd000601000201000102405d")


def read_frame():
    frame = ZolvFrame(KaitaiStream(BytesIO(FRAME)))
    frame._read()
    return frame


def test_frame_reader_survives_random_bytes():
    fuzz_reader(ZolvFrame, max_len=40)


def test_frame_survives_odd_field_values():
    fields = ["seq_num", "frame_length", "source_device_type", "source_address", "destination_device_type",
              "destination_address", "control", "ack_nak_code", "data", "crc16", "_io", "_root", "_parent"]
    fuzz_fields(read_frame, fields)
