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


def fresh_module(name: str):
    """A new copy of module `name`, loaded from its file, leaving sys.modules as it was."""
    import importlib.util

    spec = importlib.util.find_spec(name)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def public_names(module):
    return [k for k in vars(module) if not k.startswith("__")]
