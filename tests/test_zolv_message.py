"""The message module: class tree, enumerations, the 25 records, dispatch, write and check."""

import gc
import subprocess
import sys
import textwrap
import traceback
import weakref

import pytest
from conftest import fresh_module, out_stream, stream, written
from message_tables import CASE_ORDER, object_ids, record_of

from zolv_frame_protocol.generated import zolv_message as zm
from zolv_frame_protocol.vendor import kaitaistruct
from zolv_frame_protocol.vendor.kaitaistruct import ConsistencyError, EndOfStreamError

Z = zm.ZolvMessage
Ids = Z.ObjectIdType
Days, Meter, Backlight = Z.DayOfWeekType, Z.ThreePhaseMeterType, Z.BacklightSettingType
Middle, LoadSwitch, Fitted = Z.ThreePhaseMiddleOutput, Z.LoadSwitchSettingType, Z.ThreePhaseFittedFlag

RECORD_NAMES = [
    "MonetaryInfoTransactionCountRec", "ThreePhaseInstantaneousVoltageL1Rec", "SerialRec", "PrepayBalanceRec",
    "ReadingRec", "PrepayTokenSendRec", "U1ValueRec", "ThreePhaseHardwareConfigurationRec", "LoadSwitchRec",
    "MonetaryInfoTransactionDetailsRec", "CsqNetOpRec", "TariffThresholdMaskRec",
    "ThreePhaseInstantaneousVoltageL3Rec", "FlagRec", "InstantaneousVoltageRec", "FirmwareRec",
    "ThreePhaseInstantaneousVoltageL2Rec", "U4leValueRec", "HardwareRec", "BacklightRec",
    "TariffTimeSwitchSettingsRec", "TariffThresholdValuesRec", "TimeRec", "DefaultRec",
    "InstantaneousActivePowerRec",
]
ENUM_NAMES = ["ObjectIdType", "DayOfWeekType", "ThreePhaseMeterType", "BacklightSettingType",
              "ThreePhaseMiddleOutput", "LoadSwitchSettingType", "ThreePhaseFittedFlag"]
METHODS = ["__init__", "_read", "_fetch_instances", "_write__seq", "_check"]

FF4 = b"\xff" * 4
TOKEN = b"0123456789ABCDEFG\x00\x00\x00"
# (record, bytes, field values after the read); a read written back gives the same bytes.
RECORDS = [
    ("U1ValueRec", b"\xfe", {"value": 254}),
    ("FlagRec", b"\x02", {"enabled_flag": 2}),
    ("MonetaryInfoTransactionCountRec", b"\x01\x02", {"count": 513}),
    ("U4leValueRec", FF4, {"value": 2**32 - 1}),
    ("PrepayBalanceRec", FF4, {"balance": -1}),
    ("PrepayBalanceRec", b"\x00\x00\x00\x80", {"balance": -(2**31)}),
    ("InstantaneousVoltageRec", b"\x34\x12", {"voltage": 0x1234}),
    ("ThreePhaseInstantaneousVoltageL1Rec", b"\xff\xff", {"voltage": 65535}),
    ("ThreePhaseInstantaneousVoltageL2Rec", b"\x34\x12", {"voltage": 0x1234}),
    ("ThreePhaseInstantaneousVoltageL3Rec", b"\x34\x12", {"voltage": 0x1234}),
    ("InstantaneousActivePowerRec", b"\x34\x12", {"power": 0x1234}),
    ("ReadingRec", bytes.fromhex("01020000 02000000 03000000 ffffffff"),
     {"import_active": 513, "export_active": 2, "import_reactive": 3, "export_reactive": 2**32 - 1}),
    ("TariffThresholdValuesRec", b"\x01\x02" + bytes(10) + b"\xff\xff",
     {"th1": 513, "th2": 0, "th6": 0, "th7": 65535}),
    ("TimeRec", bytes.fromhex("18021d173b3b04"),
     {"year": 24, "month": 2, "date": 29, "hour": 23, "minute": 59, "second": 59, "day_of_week": Days.thursday}),
    ("BacklightRec", b"\x1e", {"setting": Backlight.n30_seconds_turn_off_3p}),
    ("LoadSwitchRec", b"\x88", {"setting": LoadSwitch.never_button_required}),
    ("CsqNetOpRec", b"\xe3", {"network_operator": 7, "csq": 3}),
    ("TariffThresholdMaskRec", b"\x81", {"rate8": True, "rate7": False, "rate2": False, "rate1": True}),
    ("ThreePhaseHardwareConfigurationRec", bytes.fromhex("41aabbcc"),
     {"meter_type": Meter.jk_ct_operated, "middle_output_terminals": Middle.pulse_output_fitted,
      "disconnect_switch": Fitted.not_fitted, "top_cover_tamper_switch": Fitted.fitted,
      "unused": b"\xaa\xbb\xcc"}),
    ("PrepayTokenSendRec", TOKEN, {"token": TOKEN.decode()}),
    ("TariffTimeSwitchSettingsRec", bytes(range(80)), {"switch_settings": bytes(range(80))}),
    ("MonetaryInfoTransactionDetailsRec", bytes(range(8)) + b"\x01\x00\x00\x00" + FF4,
     {"undecoded_bytes": bytes(range(8)), "payment_time": 1, "payment_value": -1}),
    ("SerialRec", b"ABC", {"serial": "ABC"}),
    ("HardwareRec", b"", {"hardware": ""}),
    ("FirmwareRec", b"\x01\x02\xff", {"version_bytes": [1, 2, 255]}),
    ("DefaultRec", b"\x00\x80", {"payload": b"\x00\x80"}),
]
TO_END = {"SerialRec", "HardwareRec", "FirmwareRec", "DefaultRec"}


def read(name, data, *args):
    rec = getattr(Z, name)(stream(data), *args)
    rec._read()
    return rec


def write(rec, size):
    io = out_stream(size)
    rec._write__seq(io)
    return written(io)


def message(object_id, data, root=None):
    msg = Z(len(data), object_id, stream(data), None, root)
    msg._read()
    return msg


def fields(rec):
    return {k: v for k, v in vars(rec).items() if not k.startswith("_")}


def consistency(exc_info):
    e = exc_info.value
    return (e.id, e.actual, e.expected)


# ---------------------------------------------------------------- class tree and loading

def test_module_globals_and_class_tree():
    assert list(vars(zm))[-6:] == ["kaitaistruct", "ReadWriteKaitaiStruct", "KaitaiStream", "BytesIO", "Enum",
                                   "ZolvMessage"]
    assert zm.kaitaistruct is kaitaistruct and zm.Enum is __import__("enum").Enum
    nested = [k for k in vars(Z) if not k.startswith("__") or k == "__init__"]
    assert nested == ENUM_NAMES + METHODS + RECORD_NAMES
    assert Z.__bases__ == (kaitaistruct.ReadWriteKaitaiStruct,)
    assert Z.__doc__.startswith("ZOLV message data structure depends on the object being read. \n    This spec")
    assert Z.__doc__.endswith(" Most were obtained by reverse engineering the protocol.\n    ")
    assert Z.ReadingRec.__doc__.startswith('Single read on Element A or B. Defined as "Total Registers" in the')
    assert Z.ReadingRec.__doc__.count("\n        ") == 2 and Z.ReadingRec.__doc__.endswith("\n        ")
    for name in ENUM_NAMES:
        enum_type = getattr(Z, name)
        assert enum_type.__bases__ == (zm.Enum,) and enum_type.__qualname__ == f"ZolvMessage.{name}"
    for name in RECORD_NAMES:
        cls = getattr(Z, name)
        assert cls.__bases__ == (kaitaistruct.ReadWriteKaitaiStruct,)
        assert cls.__qualname__ == f"ZolvMessage.{name}" and cls.__module__ == zm.__name__
        assert (cls.__doc__ is None) == (name != "ReadingRec")
        assert [k for k in vars(cls) if k in METHODS or not k.startswith("__")] == METHODS
    for cls in [Z] + [getattr(Z, n) for n in RECORD_NAMES]:
        for method in METHODS:
            f = vars(cls)[method]
            assert f.__qualname__ == f"{cls.__qualname__}.{method}" and f.__module__ == zm.__name__
            assert f.__doc__ is None
        assert cls.__init__.__defaults__ == (None, None, None)
        assert cls._write__seq.__defaults__ == (None,)
        assert cls._read.__defaults__ is None and cls._check.__defaults__ is None


def test_identifier_and_setting_enumerations():
    assert [(m.name, m.value) for m in Ids] == object_ids()
    assert Ids(0xFFF840) is Ids.tariff_future_block_8_rate_8 and Ids(0x600100) is Ids.serial
    assert Ids.serial != 0x600100
    with pytest.raises(ValueError):
        Ids(0)
    assert [(m.name, m.value) for m in Days] == [
        ("sunday", 0), ("monday", 1), ("tuesday", 2), ("wednesday", 3), ("thursday", 4), ("friday", 5),
        ("saturday", 6)]
    assert [m.value for m in Backlight] == list(range(31)) + [0x66, 0x77, 0xFF]
    assert Backlight(17).name == "n17_seconds_turn_off_3p" and Backlight(0).name == "normal_sp_or_always_off_3p"
    assert [m.name for m in Backlight][-3:] == ["always_off_sp", "always_on_sp", "always_on_3p"]
    assert [(m.name, m.value) for m in LoadSwitch] == [
        ("normal_button_always", 0), ("no_button_prepay_mode", 0x66), ("no_button_credit_mode", 0x77),
        ("never_button_required", 0x88)]
    assert [m.name for m in Meter] == ["jk_ct_operated", "jw_whole_current"]
    assert [m.name for m in Middle] == ["auxiliary_relay_fitted", "pulse_output_fitted"]
    assert [m.name for m in Fitted] == ["not_fitted", "fitted"]
    assert Fitted.fitted != 1 and bool(Fitted.not_fitted) and LoadSwitch(0x66) != Backlight(0x66)


@pytest.mark.parametrize("api, version, error", [
    ("(0, 8)", "0.8.1", "Incompatible Kaitai Struct Python API: 0.9 or later is required, but you have 0.8.1"),
    ("(0, 9)", "0.9", None), ("(0, 10)", "0.10", None), ("(1, 0)", "1.0", None), (None, "x", None),
])
def test_runtime_version_test(api, version, error):
    # A fake runtime planted where the module imports it from, in a fresh interpreter.
    script = textwrap.dedent(f"""
        import sys, types
        import zolv_frame_protocol.vendor as vendor
        fake = types.ModuleType("zolv_frame_protocol.vendor.kaitaistruct")
        fake.ReadWriteKaitaiStruct, fake.KaitaiStream, fake.BytesIO = object, object, object
        fake.__version__ = {version!r}
        if {api!r} is not None:
            fake.API_VERSION = {api}
        sys.modules[fake.__name__] = vendor.kaitaistruct = fake
        try:
            from zolv_frame_protocol.generated import zolv_message
        except Exception as e:
            print(type(e).__name__, e, "zolv_frame_protocol.generated.zolv_message" in sys.modules)
        else:
            print("loaded", zolv_message.kaitaistruct is fake)
    """)
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert out.stdout.strip() == (f"Exception {error} False" if error else "loaded True"), out.stderr


@pytest.fixture
def fresh_copy():
    """A copy of the module of its own, free to be changed; the shared one stays untouched."""
    return fresh_module(zm.__name__)


def test_loading_a_fresh_copy_leaves_the_first_alone(fresh_copy):
    copy = fresh_copy
    assert copy.ZolvMessage is not Z and copy.ZolvMessage.ObjectIdType is not Ids
    for module in (copy, zm, copy):
        cls = module.ZolvMessage
        msg = cls(1, cls.ObjectIdType.tariff_active_tou_rate, stream(b"\x05"))
        msg._read()
        assert type(msg.message) is cls.U1ValueRec and msg.message.value == 5
        msg._check()
        # The other copy's members are not this copy's identifiers.
        other = (Ids if module is copy else copy.ZolvMessage.ObjectIdType).tariff_active_tou_rate
        assert type(message_of(cls, other, b"\x05")) is cls.DefaultRec


def message_of(cls, object_id, data):
    msg = cls(len(data), object_id, stream(data))
    msg._read()
    return msg.message


def test_discarded_copy_is_collected_whole():
    copy = fresh_module(zm.__name__)  # not the fixture, whose value pytest keeps until teardown
    cls = copy.ZolvMessage
    assert type(message_of(cls, cls.ObjectIdType.serial, b"A")) is cls.SerialRec
    enumeration = weakref.ref(cls.ObjectIdType)
    del copy, cls
    gc.collect()
    assert enumeration() is None
    assert type(message_of(Z, Ids.serial, b"A")) is Z.SerialRec


# ---------------------------------------------------------------- records

@pytest.mark.parametrize("name, data, values", RECORDS, ids=[r[0] for r in RECORDS])
def test_record_read_then_write_is_byte_exact(name, data, values):
    rec = read(name, data)
    for field, value in values.items():
        got = getattr(rec, field)
        assert got == value and type(got) is type(value), field
    assert rec._io.pos() == len(data)
    rec._check()
    rec._fetch_instances()
    assert write(rec, len(data)) == data
    if name not in TO_END:  # a fixed-size record leaves what follows unread
        assert read(name, data + b"\x7f\x7f")._io.pos() == len(data)


@pytest.mark.parametrize("name, data, values", [r for r in RECORDS if len(r[1]) > 1 and r[0] not in TO_END],
                         ids=lambda v: v if isinstance(v, str) else "")
def test_record_short_input_keeps_the_fields_read(name, data, values):
    rec = getattr(Z, name)(stream(data[:-1]))
    with pytest.raises(EndOfStreamError):
        rec._read()
    names = list(fields(read(name, data)))
    assert list(fields(rec)) == names[:-1]


def test_record_constructor_and_bare_record():
    rec = Z.U1ValueRec()
    assert (rec._io, rec._parent, rec._root) == (None, None, None)
    with pytest.raises(AttributeError):
        rec._read()
    rec = Z.SerialRec(_root=None, _io=stream(b"A"))
    assert rec._root is None and rec._io is not None
    with pytest.raises(TypeError):
        Z.SerialRec(1, 2, 3, 4)
    with pytest.raises(AttributeError):
        Z.FirmwareRec()._check()
    with pytest.raises(AttributeError):
        Z.FirmwareRec()._fetch_instances()
    Z.SerialRec()._check()
    Z.DefaultRec()._fetch_instances()


@pytest.mark.parametrize("name, data, field, code", [
    ("TimeRec", bytes.fromhex("18021d173b3b07"), "day_of_week", 7),
    ("BacklightRec", b"\x1f", "setting", 31),
    ("LoadSwitchRec", b"\x01", "setting", 1),
])
def test_unknown_enum_codes_read_as_int_and_write_back(name, data, field, code):
    rec = read(name, data)
    assert getattr(rec, field) == code and type(getattr(rec, field)) is int
    assert write(rec, len(data)) == data


def test_enumerated_fields_write_value_of_any_member_else_attribute_error():
    rec = read("BacklightRec", b"\x00")
    rec.setting = LoadSwitch.no_button_credit_mode
    assert write(rec, 1) == b"\x77"
    rec = read("ThreePhaseHardwareConfigurationRec", bytes(4))
    rec.meter_type = 1
    assert write(rec, 4) == b"\x80\x00\x00\x00"
    rec.meter_type = "1"
    with pytest.raises(AttributeError):
        write(rec, 4)
    time_rec = read("TimeRec", bytes(7))
    time_rec.day_of_week = object()
    io = out_stream(7)
    with pytest.raises(AttributeError):
        time_rec._write__seq(io)
    assert io.pos() == 6


@pytest.mark.parametrize("byte, operator, csq", [(0x00, 0, 0), (0xFF, 7, 31), (0xE3, 7, 3), (0x3F, 1, 31)])
def test_csq_net_op_bit_order(byte, operator, csq):
    rec = read("CsqNetOpRec", bytes([byte]))
    assert (rec.network_operator, rec.csq) == (operator, csq)
    assert write(rec, 1) == bytes([byte])


def test_flag_and_hardware_bit_order():
    mask = read("TariffThresholdMaskRec", b"\x80")
    assert [getattr(mask, f"rate{i}") for i in range(8, 0, -1)] == [True] + [False] * 7
    for i in range(1, 9):
        setattr(mask, f"rate{i}", i % 2)
    assert write(mask, 1) == b"\x55"
    hw = read("ThreePhaseHardwareConfigurationRec", bytes.fromhex("80000000"))
    assert hw.meter_type is Meter.jw_whole_current and hw.middle_output_terminals is Middle.auxiliary_relay_fitted
    assert all(getattr(hw, f) is Fitted.not_fitted for f in (
        "disconnect_switch", "gsm_communications", "real_time_clock", "magnetic_detection",
        "terminal_cover_tamper_switch", "top_cover_tamper_switch"))
    hw = Z.ThreePhaseHardwareConfigurationRec(stream(b"\x20"))
    with pytest.raises(EndOfStreamError):
        hw._read()  # the eight bits are set, unused is not
    assert hw.disconnect_switch is Fitted.fitted and not hasattr(hw, "unused")


@pytest.mark.parametrize("name, data, field, value, error", [
    ("PrepayTokenSendRec", TOKEN, "token", "x" * 19, ("token", 19, 20)),
    ("PrepayTokenSendRec", TOKEN, "token", "", ("token", 0, 20)),
    ("TariffTimeSwitchSettingsRec", bytes(80), "switch_settings", bytes(81), ("switch_settings", 81, 80)),
    ("TariffTimeSwitchSettingsRec", bytes(80), "switch_settings", b"", ("switch_settings", 0, 80)),
    ("MonetaryInfoTransactionDetailsRec", bytes(16), "undecoded_bytes", bytes(7), ("undecoded_bytes", 7, 8)),
    ("ThreePhaseHardwareConfigurationRec", bytes(4), "unused", b"\x00\x00", ("unused", 2, 3)),
    ("ThreePhaseHardwareConfigurationRec", bytes(4), "unused", bytes(4), ("unused", 4, 3)),
])
def test_fixed_length_checks(name, data, field, value, error):
    rec = read(name, data)
    setattr(rec, field, value)
    with pytest.raises(ConsistencyError) as e:
        rec._check()
    assert consistency(e) == error
    # Writers test nothing: the field goes out with its own length.
    assert len(write(rec, 100)) == len(data) - error[2] + error[1]


def test_fixed_length_check_errors_of_the_interpreter():
    rec = read("PrepayTokenSendRec", TOKEN)
    rec.token = "é" * 20
    with pytest.raises(UnicodeEncodeError):
        rec._check()
    with pytest.raises(UnicodeDecodeError):
        read("PrepayTokenSendRec", b"\x80" * 20)
    rec = read("TariffTimeSwitchSettingsRec", bytes(80))
    rec.switch_settings = 5
    with pytest.raises(TypeError):
        rec._check()
    for name in ("CsqNetOpRec", "TariffThresholdMaskRec", "U1ValueRec"):
        rec = read(name, b"\x00")
        for field in fields(rec):
            setattr(rec, field, 70000)
        rec._check()


@pytest.mark.parametrize("name, field, value, room, error, out", [
    ("DefaultRec", "payload", b"abc", 5, ("payload", 2, 0), b"abc"),
    ("SerialRec", "serial", "AB", 3, ("serial", 1, 0), b"AB"),
    ("HardwareRec", "hardware", "", 1, ("hardware", 1, 0), b""),
    ("FirmwareRec", "version_bytes", [1, 2, 3], 2, ("version_bytes", 0, 0), b"\x01\x02"),
    ("FirmwareRec", "version_bytes", [], 1, ("version_bytes", 1, 0), b""),
    ("FirmwareRec", "version_bytes", (7,), 1, None, b"\x07"),
    ("DefaultRec", "payload", b"", 0, None, b""),
])
def test_to_the_end_records_end_test(name, field, value, room, error, out):
    rec = getattr(Z, name)()
    setattr(rec, field, value)
    io = out_stream(room)
    if error is None:
        rec._write__seq(io)
    else:
        with pytest.raises(ConsistencyError) as e:
            rec._write__seq(io)
        assert consistency(e) == error
    assert written(io) == out


def test_to_the_end_records_take_everything_left():
    assert read("SerialRec", b"").serial == ""
    assert read("FirmwareRec", b"").version_bytes == []
    with pytest.raises(UnicodeDecodeError):
        read("HardwareRec", b"ab\xff")


def test_record_errors_look_up_their_type_before_their_values(monkeypatch):
    calls = []

    class Recording(kaitaistruct.KaitaiStream):
        def pos(self):
            calls.append("pos")
            return super().pos()

    class Measured(bytes):
        def __len__(self):
            calls.append("len")
            return super().__len__()

    rec = read("SerialRec", b"AB")
    settings = read("TariffTimeSwitchSettingsRec", bytes(80))
    settings.switch_settings = Measured(81)
    monkeypatch.delattr(zm, "kaitaistruct")
    with pytest.raises(NameError, match="kaitaistruct"):
        rec._write__seq(Recording(__import__("io").BytesIO(bytearray(3))))
    with pytest.raises(NameError, match="kaitaistruct"):
        settings._check()
    assert calls == ["len"]  # the comparison's measure only: no value is computed for the error


def test_record_write_looks_up_its_class_at_call_time(monkeypatch):
    rec = read("U1ValueRec", b"\x01")
    monkeypatch.delattr(zm, "ZolvMessage")
    with pytest.raises(NameError, match="name 'ZolvMessage' is not defined"):
        write(rec, 1)


# ---------------------------------------------------------------- dispatch

@pytest.mark.parametrize("member", list(Ids), ids=lambda m: m.name)
def test_dispatch_table(member):
    data = b"A" * 80
    msg = message(member, data)
    expected = record_of().get(member.name, "DefaultRec")
    assert type(msg.message) is getattr(Z, expected)
    assert msg.message._parent is msg and msg.message._root is msg and msg.message._io is msg._io
    assert type(message_of(Z, member.value, data)) is Z.DefaultRec


class Recorder:
    """An object_id that records the members it is compared with; equal to `match`, raising at `fail`."""

    def __init__(self, match=None, fail=None):
        self.seen, self.match, self.fail = [], match, fail

    def __eq__(self, other):
        self.seen.append(other.name)
        if other.name == self.fail:
            raise RuntimeError(other.name)
        return other.name == self.match

    __hash__ = object.__hash__


OPERATIONS = {
    "_read": lambda msg: msg._read(),
    "_fetch_instances": lambda msg: msg._fetch_instances(),
    "_write__seq": lambda msg: msg._write__seq(out_stream(1)),
    "_check": lambda msg: msg._check(),
}


@pytest.mark.parametrize("operation", OPERATIONS)
def test_ordered_comparisons(operation):
    for position in (0, 57, 192, None):
        target = CASE_ORDER[position] if position is not None else None
        on = Recorder(match=target)
        msg = Z(1, on, stream(b"A" * 80))
        if operation != "_read":
            msg.message = Z.U1ValueRec(msg._io, msg, msg)
            msg.message.value = 1
        OPERATIONS[operation](msg)
        assert on.seen == CASE_ORDER[: position + 1 if position is not None else None]
        if operation == "_read":
            assert type(msg.message).__name__ == (record_of()[target] if target else "DefaultRec")
    on = Recorder(fail=CASE_ORDER[5])
    msg = Z(1, on, stream(b"\x01"))
    with pytest.raises(RuntimeError):
        OPERATIONS[operation](msg)
    assert len(on.seen) == 6 and not hasattr(msg, "message")


def test_changed_enumeration_equality_is_honoured(monkeypatch):
    seen = []

    def eq(self, other):
        seen.append(other.name)
        return self is other

    monkeypatch.setattr(Ids, "__eq__", eq, raising=False)
    msg = message(Ids.tariff_future_block_4_rate_5, b"\x01\x00\x00\x00")
    assert seen == CASE_ORDER[: CASE_ORDER.index("tariff_future_block_4_rate_5") + 1]
    assert msg.message.value == 1


def test_replaced_enumeration_is_looked_up_at_call_time(monkeypatch):
    import enum

    Other = enum.Enum("Other", [(CASE_ORDER[0], 1), ("stray", 2)])
    monkeypatch.setattr(Z, "ObjectIdType", Other)
    assert type(message(Other[CASE_ORDER[0]], b"\x01\x00").message) is Z.InstantaneousActivePowerRec
    with pytest.raises(AttributeError, match=CASE_ORDER[1]):
        message(Other.stray, b"")
    monkeypatch.undo()
    monkeypatch.delattr(zm, "ZolvMessage")
    with pytest.raises(NameError, match="name 'ZolvMessage' is not defined"):
        Z(0, Ids.serial, stream(b""))._read()


class AlwaysEqual:
    def __eq__(self, other):
        return True

    __hash__ = object.__hash__


def rebind_time(enumeration):
    type.__setattr__(enumeration, "time", enumeration.backlight)


def reclass_time(enumeration):
    enumeration.time.__class__ = AlwaysEqual


@pytest.mark.parametrize("change", [rebind_time, reclass_time])
def test_changes_after_load_are_seen_by_the_dispatch(fresh_copy, change):
    # time is tested before backlight, and after the change a backlight identifier equals it.
    assert CASE_ORDER.index("time") < CASE_ORDER.index("backlight")
    cls = fresh_copy.ZolvMessage
    backlight = cls.ObjectIdType.backlight
    change(cls.ObjectIdType)
    assert type(message_of(cls, backlight, bytes(7))) is cls.TimeRec


def count_on_class(cls, reads):
    enumeration = cls.ObjectIdType

    class Counting:
        def __get__(self, obj, owner=None):
            reads.append(owner)
            return enumeration

    type.__setattr__(cls, "ObjectIdType", Counting())


def count_on_metaclass(cls, reads):
    # The enumeration itself becomes a descriptor, through a metaclass of its own.
    class Counting(type(cls.ObjectIdType)):
        def __get__(self, obj, owner=None):
            reads.append(owner)
            return self

    cls.ObjectIdType.__class__ = Counting


@pytest.mark.parametrize("operation", OPERATIONS)
@pytest.mark.parametrize("install", [count_on_class, count_on_metaclass])
@pytest.mark.parametrize("position", [0, 57, None])
def test_each_ordered_test_reads_the_enumeration(fresh_copy, operation, install, position):
    cls = fresh_copy.ZolvMessage
    on = getattr(cls.ObjectIdType, CASE_ORDER[position]) if position is not None else 0x123456
    msg = cls(1, on, stream(b"A" * 80))
    if operation != "_read":
        msg.message = cls.U1ValueRec(msg._io, msg, msg)
        msg.message.value = 1
    reads = []
    install(cls, reads)
    OPERATIONS[operation](msg)
    assert reads == [cls] * (position + 1 if position is not None else len(CASE_ORDER))


def test_read_edges():
    msg = Z(10, Ids.read_element_a, stream(bytes(10)))
    with pytest.raises(EndOfStreamError):
        msg._read()
    assert list(fields(msg.message)) == ["import_active", "export_active"]
    msg = Z(8, Ids.tariff_active_gas, stream(bytes([1, 0, 0, 0, 2, 0, 0, 0])))
    msg._read()
    msg._read()
    assert msg.message.value == 2
    assert message(Ids.serial, b"ABC").message.serial == "ABC"
    with pytest.raises(TypeError):
        msg._read(1)
    with pytest.raises(AttributeError):
        Z(0, Ids.serial)._fetch_instances()


# ---------------------------------------------------------------- construction, write, check

@pytest.mark.parametrize("root, own", [(None, True), (False, True), (0, True), ("", True), (True, False),
                                       (5, False), ("other", False)])
def test_constructor_root_substitution(root, own):
    msg = Z(3, Ids.serial, None, "parent", root)
    assert msg._root is (msg if own else root)
    assert list(vars(msg)) == ["_io", "_parent", "_root", "len_message", "object_id"]
    by_name = Z(_root=root, object_id=Ids.serial, _parent="parent", len_message=3)
    assert by_name._root is (by_name if own else root) and by_name.len_message == 3


def test_message_built_under_a_root_passes_it_on():
    outer = Z(0, Ids.serial)
    msg = message(Ids.serial, b"", root=outer)
    assert msg.message._root is outer and msg.message._parent is msg
    msg._check()


def test_message_write():
    msg = message(Ids.time, bytes.fromhex("18021d173b3b04"))
    io = out_stream(7)
    msg._write__seq(io=io)
    assert written(io) == bytes.fromhex("18021d173b3b04") and msg._io is io
    msg.message = read("U4leValueRec", b"\x01\x02\x03\x04")
    assert write(msg, 4) == b"\x01\x02\x03\x04"
    msg = message(Ids.serial, b"AB")
    with pytest.raises(ConsistencyError) as e:
        write(msg, 5)
    assert consistency(e) == ("serial", 3, 0)
    msg = message(0x600100, b"xyz")
    assert write(msg, 3) == b"xyz"
    msg.message = None
    io = out_stream(3)
    with pytest.raises(AttributeError):
        msg._write__seq(io)
    assert io.pos() == 0
    with pytest.raises(TypeError):
        msg._write__seq(io, io)


def test_message_check_links():
    msg = message(Ids.prepay_token_send, b"x" * 20)
    msg.message.token = "short"
    msg._check()  # the record's own check never runs
    msg.message = Z.U1ValueRec(None, None, msg)
    with pytest.raises(ConsistencyError) as e:
        msg._check()
    assert consistency(e) == ("message", None, msg)
    msg.message = Z.U1ValueRec(None, None, None)
    with pytest.raises(ConsistencyError) as e:
        msg._check()
    assert consistency(e) == ("message", None, msg)  # root first; the parent is not read
    msg.message = None
    with pytest.raises(AttributeError):
        msg._check()
    plain = message(0xFFFF2B, b"\x01")
    plain._check()


def test_message_check_looks_up_its_error_at_raise_time(monkeypatch):
    class Fake(Exception):
        pass

    msg = message(Ids.backlight, b"\x00")
    msg.message._root = "elsewhere"
    monkeypatch.setattr(zm, "kaitaistruct", type("Runtime", (), {"ConsistencyError": Fake}))
    with pytest.raises(Fake) as e:
        msg._check()
    assert e.value.args == ("message", "elsewhere", msg)
    monkeypatch.setattr(zm, "kaitaistruct", type("Runtime", (), {"ConsistencyError": lambda *args: args}))
    with pytest.raises(TypeError, match="exceptions must derive from BaseException"):
        msg._check()
    monkeypatch.delattr(zm, "kaitaistruct")
    with pytest.raises(NameError, match="name 'kaitaistruct' is not defined"):
        msg._check()


@pytest.mark.parametrize("call, text", [
    (lambda m: Z._check(), "_check() takes exactly 1 positional argument (0 given)"),
    (lambda m: m._check(1), "_check() takes exactly 1 positional argument (2 given)"),
    (lambda m: Z._check(other=m), "_check() takes exactly 1 positional argument (0 given)"),
    (lambda m: Z._check(m, other=1), "_check() got an unexpected keyword argument 'other'"),
    (lambda m: m._check(self=m), "_check() got multiple values for keyword argument 'self'"),
])
def test_message_check_argument_errors(call, text):
    msg = message(Ids.serial, b"")
    Z._check(self=msg)
    with pytest.raises(TypeError) as e:
        call(msg)
    assert str(e.value) == text
    names = [frame.name for frame in traceback.extract_tb(e.value.__traceback__)]
    assert names[-1] == "zolv_frame_protocol.generated.zolv_message.ZolvMessage._check"


INIT = "self, len_message, object_id, _io=None, _parent=None, _root=None"
RECORD_INIT = "self, _io=None, _parent=None, _root=None"
# (method, its parameters, positional arguments, keyword arguments): each call is rejected.
ARGUMENT_ERRORS = [
    (Z._read, "self", (1, 2), {"foo": 3}),          # keywords are checked before the positional count
    (Z._write__seq, "self, io=None", (1, 2, 3), {"self": 1}),
    (Z._write__seq, "self, io=None", (1,), {"iox": 1}),      # with the interpreter's "Did you mean" hint
    (Z.SerialRec.__init__, RECORD_INIT, (1,), {"_rot": 1}),
    (Z.U1ValueRec.__init__, RECORD_INIT, (1, 2, 3, 4, 5), {}),
    (Z.__init__, INIT, (1,), {}),
    (Z.__init__, INIT, (1, 2), {"_io": 3, "len_message": 4}),
    (Z.TimeRec._fetch_instances, "self", (), {}),
]


@pytest.mark.parametrize("method, params, args, kwargs", ARGUMENT_ERRORS,
                         ids=lambda v: getattr(v, "__qualname__", ""))
def test_argument_errors_read_as_the_interpreters(method, params, args, kwargs):
    scope = {}
    exec(f"def twin({params}): pass", scope)
    twin = scope["twin"]
    twin.__qualname__ = method.__qualname__
    with pytest.raises(TypeError) as expected:
        twin(*args, **kwargs)
    with pytest.raises(TypeError) as got:
        method(*args, **kwargs)
    assert str(got.value) == str(expected.value)


@pytest.mark.parametrize("change", [
    "Z.TimeRec._read.__qualname__ = '\\ud800'", "Z.TimeRec._read.__module__ = '\\ud800'",
    "Z.TimeRec._read.__module__ = 5", "Z._check.__name__ = '\\ud800'",
])
def test_renamed_methods_still_raise_cleanly(change):
    # Names a caller may set on a method, seen when its first error builds the traceback entry.
    script = textwrap.dedent(f"""
        from zolv_frame_protocol.generated.zolv_message import ZolvMessage as Z
        {change}
        for fail in (lambda: Z.TimeRec()._read(), lambda: Z._check(), lambda: Z._check(1, other=2)):
            try:
                fail()
            except (AttributeError, TypeError) as e:
                print(type(e).__name__, str(e).encode("ascii", "backslashreplace").decode())
    """)
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert out.returncode == 0, out.stderr
    assert out.stdout.splitlines() == [
        "AttributeError 'NoneType' object has no attribute 'read_u1'",
        "TypeError _check() takes exactly 1 positional argument (0 given)",
        "TypeError _check() got an unexpected keyword argument 'other'",
    ]


def test_raised_errors_chain_and_follow_raise(monkeypatch):
    msg = message(Ids.serial, b"AB")
    msg.message._parent = None
    rec = read("SerialRec", b"AB")
    for fail in (msg._check, lambda: write(rec, 3)):
        with pytest.raises(ConsistencyError) as e:
            try:
                raise KeyError("handled")
            except KeyError:
                fail()
        assert isinstance(e.value.__context__, KeyError)

    class Plain(Exception):
        pass

    # `raise` of what the runtime's ConsistencyError returns: a class is instantiated first.
    monkeypatch.setattr(zm, "kaitaistruct", type("Runtime", (), {"ConsistencyError": lambda *args: Plain}))
    for fail in (msg._check, lambda: write(rec, 3)):
        with pytest.raises(Plain) as e:
            fail()
        assert e.value.args == ()


# ---------------------------------------------------------------- alias

def test_object_id_alias(monkeypatch):
    from zolv_frame_protocol import zolv_message, zolv_object_id_enum

    assert zolv_object_id_enum.ObjectIdEnum is zolv_message.ZolvMessage.ObjectIdType is Ids
    assert list(vars(zolv_object_id_enum))[-2:] == ["ZolvMessage", "ObjectIdEnum"]
    assert "minimal version" in zolv_message.__doc__
    monkeypatch.setattr(zolv_message.ZolvMessage, "ObjectIdType", None)
    assert zolv_object_id_enum.ObjectIdEnum is Ids
