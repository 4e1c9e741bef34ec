import struct

from harness import Case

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
from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream

CHANNELS, RECORDS = 3, 4
HEADER = struct.pack("<IBB", 0x5F000001, 15, CHANNELS) + bytes(range(3 * CHANNELS))
BLOCK = HEADER + b"".join(bytes([0x80, k]) + struct.pack("<3I", k, k + 1, k + 2) for k in range(RECORDS))
FRAME = bytes.fromhex("8583") + bytes(range(40))
REQUEST = bytes.fromhex("010000012c00000258aabbccdd")


def reader(make, data):
    def read():
        obj = make(KaitaiStream(BytesIO(data)))
        obj._read()
        return obj
    return read


def writer(obj, size):
    return lambda: obj._write__seq(KaitaiStream(BytesIO(bytearray(size))))


def read_header_floor(io):
    io.read_u4le(); io.read_u1(); io.read_u1()
    for _ in range(CHANNELS):
        io.read_bytes(3)


def write_header_floor(io):
    io.write_u4le(0x5F000001); io.write_u1(15); io.write_u1(CHANNELS)
    for i in range(CHANNELS):
        io.write_bytes(HEADER[6 + 3 * i: 9 + 3 * i])


def header_read_floor():
    read_header_floor(KaitaiStream(BytesIO(HEADER)))


def header_write_floor():
    write_header_floor(KaitaiStream(BytesIO(bytearray(len(HEADER)))))


def block_read_floor():
    io = KaitaiStream(BytesIO(BLOCK))
    read_header_floor(io)
    for _ in range(RECORDS):
        for _ in range(9):
            io.read_bits_int_be(1)
        io.read_bits_int_be(7)
        for _ in range(CHANNELS):
            io.read_u4le()


def block_write_floor():
    io = KaitaiStream(BytesIO(bytearray(len(BLOCK))))
    write_header_floor(io)
    for k in range(RECORDS):
        io.write_bits_int_be(1, 1)
        for _ in range(8):
            io.write_bits_int_be(1, 0)
        io.write_bits_int_be(7, k)
        for i in range(CHANNELS):
            io.write_u4le(k + i)


def frame_read_floor():
    io = KaitaiStream(BytesIO(FRAME))
    io.read_bits_int_be(1); io.read_bits_int_be(7); io.read_bits_int_be(1); io.read_bits_int_be(7)
    io.read_bytes(len(FRAME) - 2)


def frame_write_floor():
    io = KaitaiStream(BytesIO(bytearray(len(FRAME))))
    io.write_bits_int_be(1, 1); io.write_bits_int_be(7, 5); io.write_bits_int_be(1, 1); io.write_bits_int_be(7, 3)
    io.write_bytes(FRAME[2:])


def request_read_floor():
    io = KaitaiStream(BytesIO(REQUEST))
    KaitaiStream.resolve_enum(Request.ProfileNumber, io.read_u1())
    io.read_u4be(); io.read_u4be(); io.read_bytes(4)


def request_write_floor():
    io = KaitaiStream(BytesIO(bytearray(len(REQUEST))))
    io.write_u1(Request.ProfileNumber.profile_1.value)
    io.write_u4be(300); io.write_u4be(600); io.write_bytes(REQUEST[9:])


def cases():
    structures = [
        ("ZolvProfileThreePhaseIntervalsBlockHeader", Header, HEADER,
         header_read_floor, header_write_floor),
        (f"ZolvProfileThreePhaseIntervalsResponseBlock {RECORDS}x{CHANNELS}",
         lambda io: Block(len(BLOCK), io), BLOCK, block_read_floor, block_write_floor),
        ("ZolvProfileThreePhaseIntervalsResponseFrame",
         lambda io: Frame(len(FRAME), io), FRAME, frame_read_floor, frame_write_floor),
        ("ZolvProfileThreePhaseIntervalsRequest", Request, REQUEST,
         request_read_floor, request_write_floor),
    ]
    for name, make, data, read_floor, write_floor in structures:
        read = reader(make, data)
        yield Case(f"{name} read", read, read_floor)
        yield Case(f"{name} write", writer(read(), len(data)), write_floor)
