from harness import Case

from zolv_frame_protocol.generated.zolv_profile_log_2_record import ZolvProfileLog2Record
from zolv_frame_protocol.generated.zolv_profile_log_2_response import ZolvProfileLog2Response
from zolv_frame_protocol.generated.zolv_profile_log_record_status import ZolvProfileLogRecordStatus
from zolv_frame_protocol.generated.zolv_profile_log_response import ZolvProfileLogResponse
from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream
from zolv_frame_protocol.zolv_profile_log_1_response import zolv_decode_profile_log_1_response

STATUS = bytes.fromhex("a55a")
SINGLE = bytes.fromhex("01000000" "0080" "02000000" "03000000" "04000000" "05000000")
TWIN = SINGLE + bytes.fromhex("06000000" "07000000" "08000000")
LOG_2 = {False: b"\x00\x00\x00\x01" + SINGLE * 3, True: b"\x00\x00\x00\x01" + TWIN * 2}
RESPONSE = b"\x01\x00\x00\x00" + bytes(range(80))
LOG_1 = b"\x00\x00\x01\x00" + bytes.fromhex("40dd4f65" "0080" "d2040000" "00000000") * 4


def read_into(make, data):
    obj = make(KaitaiStream(BytesIO(data)))
    obj._read()
    return obj


def status_reads(io):
    for _ in range(16):
        io.read_bits_int_be(1)


def status_writes(io):
    for _ in range(16):
        io.write_bits_int_be(1, 1)


def record_reads(io, twin):
    io.read_u4le()
    status_reads(io)
    for _ in range(7 if twin else 4):
        io.read_u4le()


def record_writes(io, twin):
    io.write_u4le(1)
    status_writes(io)
    for _ in range(7 if twin else 4):
        io.write_u4le(1)


def out(size):
    return KaitaiStream(BytesIO(bytearray(size)))


def write_case(name, obj, size, floor_writes):
    def op():
        obj._write__seq(out(size))

    def floor():
        floor_writes(out(size))

    return Case(name + " write", op, floor)


def read_case(name, make, data, floor_reads):
    def floor():
        floor_reads(KaitaiStream(BytesIO(data)))

    return Case(name + " read", lambda: read_into(make, data), floor)


def cases():
    name = "profile_log_record_status.ZolvProfileLogRecordStatus"
    yield read_case(name, ZolvProfileLogRecordStatus, STATUS, status_reads)
    yield write_case(name, read_into(ZolvProfileLogRecordStatus, STATUS), 2, status_writes)

    for twin, size in ((False, 22), (True, 34)):
        name = f"profile_log_2_record.ZolvProfileLog2Record {'twin' if twin else 'single'}"
        make = lambda io, twin=twin: ZolvProfileLog2Record(twin, io)  # noqa: E731
        yield read_case(name, make, TWIN[:size], lambda io, twin=twin: record_reads(io, twin))
        yield write_case(name, read_into(make, TWIN[:size]), size, lambda io, twin=twin: record_writes(io, twin))

    for twin, count in ((False, 3), (True, 2)):
        name = f"profile_log_2_response.ZolvProfileLog2Response {'twin' if twin else 'single'}"
        make = lambda io, twin=twin: ZolvProfileLog2Response(twin, io)  # noqa: E731

        def reads(io, twin=twin, count=count):
            io.read_u4be()
            for _ in range(count):
                record_reads(io, twin)

        def writes(io, twin=twin, count=count):
            io.write_u4be(1)
            for _ in range(count):
                record_writes(io, twin)

        yield read_case(name, make, LOG_2[twin], reads)
        yield write_case(name, read_into(make, LOG_2[twin]), len(LOG_2[twin]), writes)

    name = "profile_log_response.ZolvProfileLogResponse payload"
    make = lambda io: ZolvProfileLogResponse(84, io)  # noqa: E731
    yield read_case(name, make, RESPONSE, lambda io: (io.read_u4le(), io.read_bytes(80)))
    yield write_case(name, read_into(make, RESPONSE), 84,
                     lambda io: (io.write_u4le(1), io.write_bytes(RESPONSE[4:])))

    def log_1_floor():
        io = KaitaiStream(BytesIO(LOG_1))
        io.read_u4be()
        for _ in range(4):
            io.read_u4le()
            status_reads(io)
            io.read_u4le()
            io.read_u4le()

    yield Case("profile_log_1_response zolv_decode_profile_log_1_response", lambda: zolv_decode_profile_log_1_response(LOG_1), log_1_floor)
