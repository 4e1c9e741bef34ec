import pytest

from zolv_frame_protocol.vendor.kaitaistruct import BytesIO, KaitaiStream


def stream(data: bytes) -> KaitaiStream:
    """A runtime stream over a copy of data."""
    return KaitaiStream(BytesIO(bytes(data)))


def out_stream(size: int) -> KaitaiStream:
    """A zero-filled stream of size bytes to write into (the runtime writes only within a stream's size)."""
    return KaitaiStream(BytesIO(bytearray(size)))


def written(io: KaitaiStream) -> bytes:
    """The bytes of io up to its position."""
    pos = io.pos()
    io.seek(0)
    return io.read_bytes(pos)


@pytest.fixture
def make_stream():
    return stream
