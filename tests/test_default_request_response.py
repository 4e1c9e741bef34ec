from types import SimpleNamespace

import pytest

import zolv_frame_protocol.zolv_default_request_response as module
from zolv_frame_protocol.zolv_default_request_response import (
    ZolvDefaultRequestResponse,
    zolv_default_request_response_pretty_print as pretty_print,
)
from conftest import fresh_module, public_names, stream


class Colour:
    def __format__(self, spec):
        return f"<{spec!r}>"


@pytest.mark.parametrize(
    "fields, text",
    [
        (dict(object_id=b"\x01\x02\x03", read_write=0, payload=b"\xab\xcd"),
         "ZolvDefaultRequestResponse(object_id=010203, read_write=0, payload=[abcd])"),
        (dict(object_id=b"\x01\x02\x03", read_write=0),
         "ZolvDefaultRequestResponse(object_id=010203, read_write=0, payload=[None])"),
        (dict(object_id=b"\xff\x0a", read_write="rw", payload=b""),
         "ZolvDefaultRequestResponse(object_id=ff0a, read_write=rw, payload=[])"),
        (dict(object_id=b"", read_write=True),
         "ZolvDefaultRequestResponse(object_id=, read_write=True, payload=[None])"),
        (dict(object_id=b"", read_write=Colour()),  # formatted with an empty spec, never str()
         "ZolvDefaultRequestResponse(object_id=, read_write=<''>, payload=[None])"),
    ],
)
def test_text_form_of_any_object_with_the_fields(fields, text):
    obj = SimpleNamespace(**fields)
    assert pretty_print(obj) == text
    assert pretty_print(rec=obj) == text
    assert ZolvDefaultRequestResponse.__str__(obj) == text


def test_str_of_a_read_record():
    rec = ZolvDefaultRequestResponse(6, stream(bytes.fromhex("0201000005ff")))
    rec._read()
    text = "ZolvDefaultRequestResponse(object_id=020100, read_write=0, payload=[05ff])"
    assert str(rec) == f"{rec}" == pretty_print(rec) == text


@pytest.mark.parametrize(
    "fields, error",
    [
        (dict(read_write=0), AttributeError),
        (dict(object_id=b"\x01"), AttributeError),
        (dict(object_id=b"\x01", read_write=0, payload=None), AttributeError),  # present, so hex() is called
        (dict(object_id=1, read_write=0), AttributeError),
    ],
)
def test_text_form_failures(fields, error):
    with pytest.raises(error):
        pretty_print(SimpleNamespace(**fields))


def test_payload_presence_errors_other_than_attribute_pass_through():
    class Odd:
        object_id, read_write = b"", 0

        @property
        def payload(self):
            raise KeyError("boom")

    with pytest.raises(KeyError):
        pretty_print(Odd())


@pytest.mark.parametrize("result, ok", [("text", True), (None, True), (5, False), (b"x", False)])
def test_str_result_test(monkeypatch, result, ok):
    class SubStr(str):
        pass

    monkeypatch.setattr(module, "zolv_default_request_response_pretty_print", lambda rec: result)
    obj = SimpleNamespace()
    if ok:
        assert ZolvDefaultRequestResponse.__str__(obj) is result
    else:
        with pytest.raises(TypeError, match=f"Expected str, got {type(result).__name__}"):
            ZolvDefaultRequestResponse.__str__(obj)
    monkeypatch.setattr(module, "zolv_default_request_response_pretty_print", lambda rec: SubStr("x"))
    with pytest.raises(TypeError, match="Expected str, got SubStr"):
        ZolvDefaultRequestResponse.__str__(obj)


def test_str_looks_the_function_up_at_call_time(monkeypatch):
    monkeypatch.delattr(module, "zolv_default_request_response_pretty_print")
    with pytest.raises(NameError, match="name 'zolv_default_request_response_pretty_print' is not defined"):
        ZolvDefaultRequestResponse.__str__(SimpleNamespace())


def test_module_names_and_function_metadata():
    assert public_names(fresh_module(module.__name__)) == ["ZolvDefaultRequestResponseGenerated", "ZolvDefaultRequestResponse",
                     "zolv_default_request_response_pretty_print"]
    assert pretty_print.__annotations__ == {"rec": "ZolvDefaultRequestResponse", "return": "str"}
    assert pretty_print.__qualname__ == pretty_print.__name__ == "zolv_default_request_response_pretty_print"
    assert ZolvDefaultRequestResponse.__bases__ == (module.ZolvDefaultRequestResponseGenerated,)
    assert ZolvDefaultRequestResponse.__doc__ is None
    assert ZolvDefaultRequestResponse.__str__.__qualname__ == "ZolvDefaultRequestResponse.__str__"
    assert list(vars(ZolvDefaultRequestResponse)) == ["__module__", "__str__", "__doc__"]
