import subprocess
import sys
import types

import pytest

from conftest import stream
from three_phase import record_bytes
from zolv_frame_protocol import zolv_profile_three_phase_interval_record as record_module
from zolv_frame_protocol import zolv_profile_three_phase_interval_record_status as status_module
from zolv_frame_protocol.generated.zolv_profile_three_phase_interval_record import (
    ZolvProfileThreePhaseIntervalRecord as RecordGenerated,
)

Record = record_module.ZolvProfileThreePhaseIntervalRecord
Status = status_module.ZolvProfileThreePhaseIntervalRecordStatus
record_print = record_module.zolv_profile_three_phase_interval_record_pretty_print
status_print = status_module.zolv_profile_three_phase_interval_record_status_pretty_print

FLAGS = ["valid_data", "power_fail", "phase_1_voltage_failure", "phase_2_voltage_failure",
         "phase_3_voltage_failure", "security_access", "md_reset", "time_update", "log_reset"]


def status_text(values):
    return "ZolvProfileThreePhaseIntervalRecordStatus(" + "".join(f"{f}={v}, " for f, v in zip(FLAGS, values)) + ")"


def flags(*values):
    return types.SimpleNamespace(**dict(zip(FLAGS, values)))


ALL_FALSE = [False] * 9


@pytest.mark.parametrize(
    "values, length",
    [(ALL_FALSE, 247), ([True] * 9, 238), ([0, 1] * 4 + [1], 211), (["x", "", 3, -1, 2.5, None, b"b", 1, 0], None)],
)
def test_status_text_of_any_object_with_the_nine_flags(values, length):
    text = status_print(flags(*values))
    assert text == status_text(values) and text.endswith(", )") and type(text) is str
    assert length is None or len(text) == length
    assert status_print(rec=flags(*values)) == text


def read_record(cls, n=2, k=3):
    record = cls(n, stream(record_bytes(n, k)))
    record._read()
    return record


def test_read_record_and_status_print_through_their_subclasses():
    record = read_record(Record)
    assert isinstance(record, RecordGenerated)
    status_values = [True] + [False] * 8  # the stand-in's status bytes 80 03
    assert status_print(record.status) == status_text(status_values)
    expected = f"ZolvProfileThreePhaseIntervalRecord(values=(3000, 3001), status={status_text(status_values)})"
    assert str(record) == record_print(record) == record_print(read_record(RecordGenerated)) == expected
    status = Status(stream(b"\x80\x03"))
    status._read()
    assert str(status) == status_print(status) == status_text(status_values)


@pytest.mark.parametrize(
    "channel_data, values_text",
    [([], ""), ([5], "5"), ([1, 2], "1, 2"), (("a", "b c"), "a, b c"), (range(3), "0, 1, 2"), ([True, 1.5], "True, 1.5")],
)
def test_record_text_joins_str_of_each_value(channel_data, values_text):
    text = record_print(types.SimpleNamespace(channel_data=channel_data, status=flags(*ALL_FALSE)))
    assert text == f"ZolvProfileThreePhaseIntervalRecord(values=({values_text}), status={status_text(ALL_FALSE)})"
    if not channel_data:
        assert len(text) == 302 and text.endswith("False, ))")


def test_record_text_uses_up_an_iterator_and_ignores_the_status_own_str():
    class LoudStatus(types.SimpleNamespace):
        def __str__(self):
            return "loud"

    rec = types.SimpleNamespace(channel_data=iter([7, 8]), status=LoudStatus(**vars(flags(*ALL_FALSE))))
    assert "values=(7, 8), status=ZolvProfileThreePhaseIntervalRecordStatus(" in record_print(rec)
    assert "values=(), " in record_print(rec)


class Recorder:
    """Records the attributes read from it; raises AttributeError for those in `missing`."""

    def __init__(self, values, missing=()):
        self.reads, self._values, self._missing = [], values, missing

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        self.reads.append(name)
        if name in self._missing:
            raise AttributeError(name)
        return self._values.get(name, 0)


def test_status_stops_at_the_first_missing_flag():
    rec = Recorder({}, missing={"security_access"})
    with pytest.raises(AttributeError):
        status_print(rec)
    assert rec.reads == FLAGS[:6]


@pytest.mark.parametrize(
    "values, missing, error, reads",
    [
        ({}, {"channel_data"}, AttributeError, ["channel_data"]),
        ({"channel_data": 5}, (), TypeError, ["channel_data"]),  # not iterable: status is never read
        ({"channel_data": [1]}, {"status"}, AttributeError, ["channel_data", "status"]),
    ],
)
def test_record_text_failures(values, missing, error, reads):
    rec = Recorder(values, missing)
    with pytest.raises(error):
        record_print(rec)
    assert rec.reads == reads


def test_record_looks_up_the_status_text_before_reading_status(monkeypatch):
    monkeypatch.delattr(record_module, "zolv_profile_three_phase_interval_record_status_pretty_print")
    rec = Recorder({"channel_data": [1]})
    with pytest.raises(NameError):
        record_print(rec)
    assert rec.reads == ["channel_data"]
    monkeypatch.setattr(record_module, "zolv_profile_three_phase_interval_record_status_pretty_print",
                        lambda status: 42, raising=False)
    assert record_print(types.SimpleNamespace(channel_data=[], status=None)).endswith("status=42)")


class StrSubclass(str):
    pass


@pytest.mark.parametrize(
    "module, cls, function_name",
    [(record_module, Record, "zolv_profile_three_phase_interval_record_pretty_print"),
     (status_module, Status, "zolv_profile_three_phase_interval_record_status_pretty_print")],
)
def test_str_delegates_to_the_module_function_and_tests_its_result(monkeypatch, module, cls, function_name):
    obj = object()
    for result in ("text", None):
        monkeypatch.setattr(module, function_name, lambda rec, result=result: result)
        assert cls.__str__(obj) is result and cls.__str__(self=obj) is result
    for result, type_name in ((StrSubclass("t"), "StrSubclass"), (b"t", "bytes"), (3, "int")):
        monkeypatch.setattr(module, function_name, lambda rec, result=result: result)
        with pytest.raises(TypeError, match=f"^Expected str, got {type_name}$"):
            cls.__str__(obj)
    monkeypatch.delattr(module, function_name)
    with pytest.raises(NameError, match=function_name):
        cls.__str__(obj)


def test_modules_bind_their_names_in_order():
    # In a fresh interpreter: other tests replace and restore these globals.
    code = (
        "from zolv_frame_protocol import zolv_profile_three_phase_interval_record as r, "
        "zolv_profile_three_phase_interval_record_status as s\n"
        "for m in (s, r): print(*(k for k in vars(m) if not k.startswith('__')))\n"
        "print(r.zolv_profile_three_phase_interval_record_status_pretty_print is "
        "s.zolv_profile_three_phase_interval_record_status_pretty_print)\n"
    )
    result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
    assert result.stdout.splitlines() == [
        "ZolvProfileThreePhaseIntervalRecordStatusGenerated ZolvProfileThreePhaseIntervalRecordStatus "
        "zolv_profile_three_phase_interval_record_status_pretty_print",
        "ZolvProfileThreePhaseIntervalRecordGenerated zolv_profile_three_phase_interval_record_status_pretty_print "
        "ZolvProfileThreePhaseIntervalRecord zolv_profile_three_phase_interval_record_pretty_print",
        "True",
    ]
    assert record_print.__annotations__ == {"rec": "ZolvProfileThreePhaseIntervalRecordGenerated", "return": "str"}
