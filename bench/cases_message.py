from harness import Case

from zolv_frame_protocol.generated.zolv_message import ZolvMessage
from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream

Ids = ZolvMessage.ObjectIdType
TIME = bytes.fromhex("18021d173b3b04")


def reader(object_id, data):
    def read():
        msg = ZolvMessage(len(data), object_id, KaitaiStream(BytesIO(data)))
        msg._read()
        return msg
    return read


def writer(object_id, data):
    msg = reader(object_id, data)()

    def write():
        msg._write__seq(KaitaiStream(BytesIO(bytearray(len(data)))))
    return write


def fresh(data):
    return KaitaiStream(BytesIO(data))


def blank(n):
    return KaitaiStream(BytesIO(bytearray(n)))


def time_read_floor():
    io = fresh(TIME)
    io.read_u1(); io.read_u1(); io.read_u1(); io.read_u1(); io.read_u1(); io.read_u1(); io.read_u1()


def time_write_floor():
    io = blank(7)
    io.write_u1(24); io.write_u1(2); io.write_u1(29); io.write_u1(23); io.write_u1(59); io.write_u1(59)
    io.write_u1(4)


def cases():
    # The first and the last identifier of the dispatch's order, and one without a record.
    yield Case("zolv_message U1ValueRec message read", reader(Ids.tariff_active_tou_rate, b"\x05"),
               lambda: fresh(b"\x05").read_u1())
    yield Case("zolv_message U1ValueRec message write", writer(Ids.tariff_active_tou_rate, b"\x05"),
               lambda: blank(1).write_u1(5))
    yield Case("zolv_message U4leValueRec message read (last case)",
               reader(Ids.tariff_active_block_8_rate_7, b"\x01\x02\x03\x04"),
               lambda: fresh(b"\x01\x02\x03\x04").read_u4le())
    yield Case("zolv_message TimeRec message read", reader(Ids.time, TIME),
               time_read_floor)
    yield Case("zolv_message TimeRec message write", writer(Ids.time, TIME),
               time_write_floor)
    yield Case("zolv_message DefaultRec message read (int identifier)", reader(0x123456, b"abc"),
               lambda: fresh(b"abc").read_bytes_full())
