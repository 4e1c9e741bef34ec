import kaitaistruct as runtime
import pytest

from zolv_frame_protocol.vendor import kaitaistruct
from conftest import out_stream, stream, written


def test_reexports_the_runtime_objects_themselves():
    for name in ["KaitaiStream", "BytesIO", "KaitaiStruct", "API_VERSION", "__version__", "EndOfStreamError"]:
        assert getattr(kaitaistruct, name) is getattr(runtime, name)


def test_consistency_error_takes_found_then_expected():
    error = kaitaistruct.ConsistencyError("x", 1, 2)
    assert (error.id, error.actual, error.expected) == ("x", 1, 2)
    assert isinstance(error, runtime.ConsistencyError)


def test_record_read_changed_and_written_without_check():
    from zolv_frame_protocol.generated.zolv_default_request_response import ZolvDefaultRequestResponse

    rec = ZolvDefaultRequestResponse(6, stream(bytes.fromhex("0102030405ff")))
    rec._read()
    assert isinstance(rec, runtime.ReadWriteKaitaiStruct)
    rec.read_write = 9
    out = out_stream(6)
    rec._write__seq(out)
    assert written(out) == bytes.fromhex("0102030905ff")
    assert rec._io is out


@pytest.mark.parametrize("io", [None])
def test_base_write_without_stream_keeps_the_old_one(io):
    base = kaitaistruct.ReadWriteKaitaiStruct.__new__(kaitaistruct.ReadWriteKaitaiStruct)
    base._io = "old"
    base._write__seq(io)
    assert base._io == "old"
