import pytest
from conftest import stream
from fuzzing import fuzz_fields, fuzz_reader

from zolv_frame_protocol.generated.zolv_message import ZolvMessage

Ids = ZolvMessage.ObjectIdType
RECORD_FIELDS = {
    "U1ValueRec": ["value"], "FlagRec": ["enabled_flag"], "MonetaryInfoTransactionCountRec": ["count"],
    "U4leValueRec": ["value"], "PrepayBalanceRec": ["balance"], "InstantaneousVoltageRec": ["voltage"],
    "ThreePhaseInstantaneousVoltageL1Rec": ["voltage"], "ThreePhaseInstantaneousVoltageL2Rec": ["voltage"],
    "ThreePhaseInstantaneousVoltageL3Rec": ["voltage"], "InstantaneousActivePowerRec": ["power"],
    "ReadingRec": ["import_active", "export_active", "import_reactive", "export_reactive"],
    "TariffThresholdValuesRec": [f"th{i}" for i in range(1, 8)],
    "TimeRec": ["year", "month", "date", "hour", "minute", "second", "day_of_week"],
    "BacklightRec": ["setting"], "LoadSwitchRec": ["setting"], "CsqNetOpRec": ["network_operator", "csq"],
    "TariffThresholdMaskRec": [f"rate{i}" for i in range(1, 9)],
    "ThreePhaseHardwareConfigurationRec": [
        "meter_type", "middle_output_terminals", "disconnect_switch", "gsm_communications", "real_time_clock",
        "magnetic_detection", "terminal_cover_tamper_switch", "top_cover_tamper_switch", "unused"],
    "PrepayTokenSendRec": ["token"], "TariffTimeSwitchSettingsRec": ["switch_settings"],
    "MonetaryInfoTransactionDetailsRec": ["undecoded_bytes", "payment_time", "payment_value"],
    "SerialRec": ["serial"], "HardwareRec": ["hardware"], "FirmwareRec": ["version_bytes"], "DefaultRec": ["payload"],
}
LINKS = ["_io", "_parent", "_root"]
# One identifier per record class, an identifier without one, and a plain integer.
IDS = [Ids.tariff_active_tou_rate, Ids.time, Ids.serial, Ids.firmware_version, Ids.csq_net_op,
       Ids.three_phase_hardware_configuration, Ids.prepay_token_send, Ids.monetary_info_transaction_details,
       Ids.event_log, 0x600100]


@pytest.mark.parametrize("name", RECORD_FIELDS)
def test_record_survives_random_bytes_and_odd_values(name):
    cls = getattr(ZolvMessage, name)
    fuzz_reader(cls, count=300, max_len=100)

    def make_read():
        rec = cls(stream(bytes(100)))
        try:
            rec._read()
        except Exception:
            pass
        return rec

    fuzz_fields(make_read, RECORD_FIELDS[name] + LINKS, count=200)


@pytest.mark.parametrize("object_id", IDS, ids=str)
def test_message_survives_random_bytes_and_odd_values(object_id):
    fuzz_reader(lambda io: ZolvMessage(0, object_id, io), count=300, max_len=100)

    def make_read():
        msg = ZolvMessage(0, object_id, stream(b"A" * 80))
        msg._read()
        return msg

    fuzz_fields(make_read, ["object_id", "message", "len_message"] + LINKS, count=300)
