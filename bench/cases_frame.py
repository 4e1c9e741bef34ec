from harness import Case

from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream
from zolv_frame_protocol.zolv_frame import ZolvFrame

FRAME = bytes.fromhex("03140001123402abcd000601000201000102405d")


def read_frame():
    frame = ZolvFrame(KaitaiStream(BytesIO(FRAME)))
    frame._read()
    return frame


def frame_floor():
    io = KaitaiStream(BytesIO(FRAME))
    io.read_u1(); io.read_u2le(); io.read_bytes(1); io.read_bytes(2); io.read_bytes(1)
    io.read_bytes(2); io.read_u1(); io.read_u1()
    data = KaitaiStream(BytesIO(io.read_bytes(7)))  # the data record reads within its length
    data.read_u1(); data.read_bytes(3); data.read_u1(); data.read_bytes(2)
    io.read_bytes(2)


def cases():
    yield Case("zolv_frame.ZolvFrame read", read_frame, frame_floor)
