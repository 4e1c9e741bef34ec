from harness import Case

from zolv_frame_protocol.generated.zolv_event_log_request import ZolvEventLogRequest
from zolv_frame_protocol.generated.zolv_event_log_response import ZolvEventLogResponse
from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream

RESPONSE = bytes.fromhex("01020301") + bytes.fromhex("0102000021050000000001ff") * 5
REQUEST = bytes.fromhex("01020307")


def read(cls, data):
    obj = cls(KaitaiStream(BytesIO(data)))
    obj._read()
    return obj


def write_op(cls, data):
    obj = read(cls, data)
    return lambda: obj._write__seq(KaitaiStream(BytesIO(bytearray(len(data)))))


def response_read_floor():
    io = KaitaiStream(BytesIO(RESPONSE))
    io.read_bytes(3); io.read_u1()
    for _ in range(10):
        io.read_u4le(); io.read_u1(); io.read_u1()


def response_write_floor():
    io = KaitaiStream(BytesIO(bytearray(64)))
    io.write_bytes(b"\x01\x02\x03"); io.write_u1(1)
    for _ in range(10):
        io.write_u4le(513); io.write_u1(33); io.write_u1(5)


def request_read_floor():
    io = KaitaiStream(BytesIO(REQUEST))
    io.read_bytes(3); io.read_u1()


def request_write_floor():
    io = KaitaiStream(BytesIO(bytearray(4)))
    io.write_bytes(b"\x01\x02\x03"); io.write_u1(7)


def cases():
    yield Case("zolv_event_log_response.ZolvEventLogResponse read",
               lambda: read(ZolvEventLogResponse, RESPONSE), response_read_floor)
    yield Case("zolv_event_log_response.ZolvEventLogResponse write",
               write_op(ZolvEventLogResponse, RESPONSE), response_write_floor)
    yield Case("zolv_event_log_request.ZolvEventLogRequest read",
               lambda: read(ZolvEventLogRequest, REQUEST), request_read_floor)
    yield Case("zolv_event_log_request.ZolvEventLogRequest write",
               write_op(ZolvEventLogRequest, REQUEST), request_write_floor)
