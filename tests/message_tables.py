"""Expected message tables, written out independently of the module source."""

# The object identifiers other than the 128 tariff block-rate ones, in definition order;
# the block-rate run stands right after tariff_active_element_b_tou_rate_4.
NAMED_IDS = [
    ("firmware_version", 0x000201),
    ("three_phase_hardware_configuration", 0x000503),
    ("instantaneous_active_power", 0x010700),
    ("three_phase_total_active_import", 0x010800),
    ("three_phase_total_active_export", 0x020800),
    ("instantaneous_reactive_power", 0x030700),
    ("three_phase_total_reactive_import", 0x030800),
    ("three_phase_total_reactive_export", 0x040800),
    ("three_phase_total_apparent_import", 0x090800),
    ("instantaneous_current", 0x0B0700),
    ("average_current", 0x0B1800),
    ("instantaneous_voltage", 0x0C0700),
    ("average_voltage", 0x0C1800),
    ("tariff_time_switch_element_a_or_single", 0x0D0000),
    ("tariff_time_switch_element_b", 0x0D00FF),
    ("instantaneous_power_factor", 0x0D0700),
    ("instantaneous_frequency", 0x0E0700),
    ("average_frequency", 0x0E1800),
    ("three_phase_total_apparent_export", 0x100800),
    ("element_a_instantaneous_active_power_import", 0x150700),
    ("three_phase_instantaneous_voltage_l1", 0x200700),
    ("element_b_instantaneous_active_power_import", 0x290700),
    ("three_phase_instantaneous_voltage_l2", 0x340700),
    ("three_phase_instantaneous_voltage_l3", 0x480700),
    ("serial", 0x600100),
    ("hardware_version", 0x608000),
    ("time", 0x800800),
    ("three_phase_read", 0xD7060A),
    ("three_phase_initiate_read", 0xD70A0C),
    ("active_import_demand", 0xD79600),
    ("active_export_demand", 0xD79601),
    ("reactive_import_demand", 0xD79602),
    ("reactive_export_demand", 0xD79603),
    ("reactive_energy_quadrant_1_demand", 0xD79604),
    ("reactive_energy_quadrant_2_demand", 0xD79605),
    ("reactive_energy_quadrant_3_demand", 0xD79606),
    ("reactive_energy_quadrant_4_demand", 0xD79607),
    ("three_phase_serial", 0xD7FF10),
    ("prepay_balance", 0xFFC802),
    ("prepay_token_send", 0xFFC803),
    ("tariff_active_prepayment_emergency_credit", 0xFFC805),
    ("tariff_active_prepayment_ecredit_availability", 0xFFC806),
    ("tariff_active_prepayment_debt_recovery_rate", 0xFFC807),
    ("tariff_future_prepayment_emergency_credit", 0xFFC808),
    ("tariff_future_prepayment_ecredit_availability", 0xFFC809),
    ("tariff_future_prepayment_debt_recovery_rate", 0xFFC80A),
    ("monetary_info_transaction_count", 0xFFC83E),
    ("monetary_info_transaction_details", 0xFFC840),
    ("tariff_active_gas", 0xFFC964),
    ("tariff_future_gas", 0xFFC965),
    ("tariff_future_element_b_tou_rate_1", 0xFFF601),
    ("tariff_future_element_b_tou_rate_2", 0xFFF602),
    ("tariff_future_element_b_tou_rate_3", 0xFFF603),
    ("tariff_future_element_b_tou_rate_4", 0xFFF604),
    ("tariff_active_element_b_tou_rate_1", 0xFFF701),
    ("tariff_active_element_b_tou_rate_2", 0xFFF702),
    ("tariff_active_element_b_tou_rate_3", 0xFFF703),
    ("tariff_active_element_b_tou_rate_4", 0xFFF704),
    ("csq_net_op", 0xFFFD1D),
    ("daylight_savings_correction_flag", 0xFFFF0B),
    ("decimal_places_displayed_in_energy_registers", 0xFFFF0C),
    ("prepay_enabled_flag", 0xFFFF0D),
    ("prepay_no_debt_recovery_when_emergency_credit_flag", 0xFFFF0E),
    ("prepay_no_standing_charge_when_power_fail_flag", 0xFFFF0F),
    ("backlight", 0xFFFF10),
    ("load_switch", 0xFFFF11),
    ("tariff_active_threshold_values", 0xFFFF1E),
    ("tariff_future_threshold_values", 0xFFFF1F),
    ("tariff_active_threshold_mask", 0xFFFF20),
    ("tariff_future_threshold_mask", 0xFFFF21),
    ("tariff_active_standing_charge", 0xFFFF22),
    ("tariff_future_standing_charge", 0xFFFF23),
    ("tariff_future_activation_datetime", 0xFFFF24),
    ("tariff_active_tou_rate", 0xFFFF2B),
    ("tariff_active_block_rate", 0xFFFF2C),
    ("tariff_active_price_index_current", 0xFFFF2D),
    ("tariff_active_price", 0xFFFF2E),
    ("event_log", 0xFFFF49),
    ("tariff_active_element_b_tou_rate", 0xFFFF4B),
    ("tariff_active_element_b_price_index_current", 0xFFFF4C),
    ("tariff_active_element_b_price", 0xFFFF4D),
    ("tariff_active_tou_flag", 0xFFFF4E),
    ("tariff_future_tou_flag", 0xFFFF4F),
    ("read_element_b", 0xFFFFF8),
    ("read_element_a", 0xFFFFFC),
]


def block_rate_ids():
    return [
        (f"tariff_{kind}_block_{b}_rate_{r}", base + 8 * (b - 1) + (r - 1))
        for kind, base in (("future", 0xFFF801), ("active", 0xFFF901))
        for b in range(1, 9)
        for r in range(1, 9)
    ]


def object_ids():
    cut = [n for n, _ in NAMED_IDS].index("tariff_active_element_b_tou_rate_4") + 1
    return NAMED_IDS[:cut] + block_rate_ids() + NAMED_IDS[cut:]


# Record class of each identifier with a case (the block-rate ones all read U4leValueRec).
RECORDS = {
    "BacklightRec": [
        "backlight",
    ],
    "CsqNetOpRec": [
        "csq_net_op",
    ],
    "FirmwareRec": [
        "firmware_version",
    ],
    "FlagRec": [
        "daylight_savings_correction_flag",
        "prepay_enabled_flag",
        "prepay_no_debt_recovery_when_emergency_credit_flag",
        "prepay_no_standing_charge_when_power_fail_flag",
    ],
    "HardwareRec": [
        "hardware_version",
    ],
    "InstantaneousActivePowerRec": [
        "element_a_instantaneous_active_power_import",
        "element_b_instantaneous_active_power_import",
        "instantaneous_active_power",
    ],
    "InstantaneousVoltageRec": [
        "instantaneous_voltage",
    ],
    "LoadSwitchRec": [
        "load_switch",
    ],
    "MonetaryInfoTransactionCountRec": [
        "monetary_info_transaction_count",
    ],
    "MonetaryInfoTransactionDetailsRec": [
        "monetary_info_transaction_details",
    ],
    "PrepayBalanceRec": [
        "prepay_balance",
    ],
    "PrepayTokenSendRec": [
        "prepay_token_send",
    ],
    "ReadingRec": [
        "read_element_a",
        "read_element_b",
    ],
    "SerialRec": [
        "serial",
        "three_phase_serial",
    ],
    "TariffThresholdMaskRec": [
        "tariff_active_threshold_mask",
        "tariff_future_threshold_mask",
    ],
    "TariffThresholdValuesRec": [
        "tariff_active_threshold_values",
        "tariff_future_threshold_values",
    ],
    "TariffTimeSwitchSettingsRec": [
        "tariff_time_switch_element_a_or_single",
        "tariff_time_switch_element_b",
    ],
    "ThreePhaseHardwareConfigurationRec": [
        "three_phase_hardware_configuration",
    ],
    "ThreePhaseInstantaneousVoltageL1Rec": [
        "three_phase_instantaneous_voltage_l1",
    ],
    "ThreePhaseInstantaneousVoltageL2Rec": [
        "three_phase_instantaneous_voltage_l2",
    ],
    "ThreePhaseInstantaneousVoltageL3Rec": [
        "three_phase_instantaneous_voltage_l3",
    ],
    "TimeRec": [
        "time",
    ],
    "U1ValueRec": [
        "tariff_active_block_rate",
        "tariff_active_element_b_price_index_current",
        "tariff_active_element_b_tou_rate",
        "tariff_active_price_index_current",
        "tariff_active_tou_rate",
        "tariff_future_tou_flag",
    ],
    "U4leValueRec": [
        "tariff_active_element_b_price",
        "tariff_active_element_b_tou_rate_1",
        "tariff_active_element_b_tou_rate_2",
        "tariff_active_element_b_tou_rate_3",
        "tariff_active_element_b_tou_rate_4",
        "tariff_active_gas",
        "tariff_active_prepayment_debt_recovery_rate",
        "tariff_active_prepayment_ecredit_availability",
        "tariff_active_prepayment_emergency_credit",
        "tariff_active_price",
        "tariff_active_standing_charge",
        "tariff_future_activation_datetime",
        "tariff_future_element_b_tou_rate_1",
        "tariff_future_element_b_tou_rate_2",
        "tariff_future_element_b_tou_rate_3",
        "tariff_future_element_b_tou_rate_4",
        "tariff_future_gas",
        "tariff_future_prepayment_debt_recovery_rate",
        "tariff_future_prepayment_ecredit_availability",
        "tariff_future_prepayment_emergency_credit",
        "tariff_future_standing_charge",
        "three_phase_total_active_export",
        "three_phase_total_active_import",
        "three_phase_total_apparent_export",
        "three_phase_total_apparent_import",
        "three_phase_total_reactive_export",
        "three_phase_total_reactive_import",
    ],
}


def record_of():
    table = {name: cls for cls, names in RECORDS.items() for name in names}
    table.update({name: "U4leValueRec" for name, _ in block_rate_ids()})
    return table


# The order in which the message's methods compare object_id with the case members.
CASE_ORDER = """
element_b_instantaneous_active_power_import tariff_active_block_7_rate_5 tariff_active_block_6_rate_5
tariff_future_block_6_rate_3 tariff_future_block_5_rate_7 tariff_future_block_3_rate_4
tariff_active_element_b_tou_rate_3 tariff_future_block_4_rate_5 element_a_instantaneous_active_power_import
tariff_future_block_8_rate_6 tariff_active_threshold_values tariff_active_block_7_rate_3
tariff_active_block_1_rate_4 three_phase_total_apparent_import tariff_active_block_7_rate_2
tariff_active_block_8_rate_4 tariff_future_block_7_rate_3 tariff_active_block_5_rate_7
tariff_future_block_3_rate_3 instantaneous_active_power tariff_active_block_5_rate_8
tariff_active_block_3_rate_3 tariff_active_prepayment_ecredit_availability tariff_future_block_1_rate_4
tariff_active_block_1_rate_8 tariff_active_block_8_rate_6 tariff_future_block_1_rate_2
tariff_future_element_b_tou_rate_1 tariff_active_block_3_rate_8 three_phase_instantaneous_voltage_l3
tariff_active_block_6_rate_3 tariff_future_block_8_rate_1 tariff_active_element_b_price_index_current
tariff_active_block_2_rate_2 daylight_savings_correction_flag tariff_active_prepayment_emergency_credit
tariff_future_block_7_rate_7 tariff_future_activation_datetime tariff_future_block_2_rate_1
tariff_active_element_b_tou_rate_4 tariff_future_block_8_rate_7 tariff_future_block_2_rate_2
tariff_time_switch_element_a_or_single tariff_future_block_6_rate_2 prepay_token_send csq_net_op
tariff_active_block_4_rate_4 tariff_active_block_6_rate_8 tariff_active_block_7_rate_1
tariff_future_block_1_rate_8 tariff_future_element_b_tou_rate_2 tariff_future_block_5_rate_4
tariff_active_block_3_rate_4 tariff_active_block_5_rate_1 tariff_active_block_1_rate_7 three_phase_serial
hardware_version tariff_future_block_7_rate_4 tariff_future_standing_charge three_phase_total_reactive_export
tariff_active_block_3_rate_7 tariff_future_block_6_rate_1 tariff_future_block_3_rate_8
tariff_active_element_b_tou_rate tariff_active_block_5_rate_2 tariff_future_block_7_rate_5
tariff_future_block_2_rate_4 tariff_active_element_b_tou_rate_1 tariff_active_block_8_rate_2
tariff_active_block_2_rate_7 tariff_active_block_3_rate_5 tariff_future_block_5_rate_2
tariff_future_block_3_rate_1 tariff_future_block_3_rate_6 tariff_future_prepayment_debt_recovery_rate time
tariff_future_block_1_rate_1 tariff_active_block_8_rate_3 tariff_future_prepayment_emergency_credit
tariff_active_block_1_rate_3 tariff_active_block_1_rate_5 tariff_active_block_8_rate_8
tariff_future_block_3_rate_5 tariff_active_block_2_rate_5 tariff_future_block_6_rate_7
monetary_info_transaction_details tariff_active_block_5_rate_3 tariff_active_block_4_rate_1
tariff_future_block_6_rate_5 tariff_future_block_8_rate_3 tariff_future_block_8_rate_2
tariff_active_block_7_rate_6 tariff_active_block_8_rate_1 tariff_time_switch_element_b
three_phase_instantaneous_voltage_l1 tariff_future_block_7_rate_6 tariff_active_block_2_rate_1
tariff_active_block_4_rate_2 read_element_b tariff_active_standing_charge tariff_future_block_8_rate_5
tariff_future_block_2_rate_5 tariff_future_block_8_rate_4 tariff_active_block_7_rate_4
tariff_active_block_5_rate_4 serial three_phase_hardware_configuration tariff_active_block_1_rate_1
instantaneous_voltage tariff_active_block_3_rate_1 tariff_active_block_2_rate_8 tariff_active_block_rate
tariff_active_gas tariff_future_block_2_rate_6 tariff_future_block_6_rate_4 tariff_active_block_8_rate_5
tariff_active_block_1_rate_6 tariff_future_block_3_rate_7 prepay_no_debt_recovery_when_emergency_credit_flag
tariff_active_block_7_rate_7 tariff_active_block_5_rate_5 tariff_active_element_b_tou_rate_2
tariff_active_block_2_rate_6 tariff_future_block_4_rate_2 tariff_active_block_4_rate_3
tariff_future_block_1_rate_6 tariff_active_block_4_rate_7 prepay_no_standing_charge_when_power_fail_flag
tariff_future_block_4_rate_3 tariff_future_gas prepay_balance tariff_active_block_4_rate_5
tariff_active_block_6_rate_2 tariff_active_block_3_rate_2 tariff_active_price_index_current
tariff_active_block_1_rate_2 tariff_active_block_3_rate_6 tariff_future_block_4_rate_4
tariff_active_block_6_rate_1 tariff_future_block_7_rate_8 tariff_future_block_7_rate_2
tariff_future_block_4_rate_6 tariff_active_block_2_rate_4 tariff_future_block_1_rate_3
three_phase_total_reactive_import tariff_future_threshold_values tariff_future_block_5_rate_3
tariff_future_element_b_tou_rate_3 three_phase_instantaneous_voltage_l2 tariff_active_block_4_rate_8
tariff_future_block_2_rate_7 tariff_active_block_6_rate_4 tariff_future_tou_flag tariff_future_block_1_rate_7
tariff_future_block_5_rate_8 tariff_future_block_1_rate_5 three_phase_total_apparent_export
tariff_active_block_6_rate_7 tariff_future_block_5_rate_5 tariff_future_threshold_mask
tariff_future_block_6_rate_6 tariff_future_element_b_tou_rate_4 tariff_active_block_5_rate_6
tariff_future_block_2_rate_8 tariff_future_block_3_rate_2 prepay_enabled_flag tariff_future_block_2_rate_3
tariff_future_block_7_rate_1 tariff_active_prepayment_debt_recovery_rate three_phase_total_active_import
tariff_future_block_4_rate_7 tariff_future_block_5_rate_1 tariff_future_block_6_rate_8
three_phase_total_active_export tariff_active_element_b_price load_switch tariff_active_block_2_rate_3
tariff_future_block_8_rate_8 tariff_active_block_4_rate_6 tariff_active_price read_element_a
tariff_active_block_6_rate_6 backlight tariff_active_block_7_rate_8 firmware_version
tariff_future_prepayment_ecredit_availability tariff_future_block_4_rate_1 tariff_active_threshold_mask
tariff_active_tou_rate tariff_future_block_5_rate_6 tariff_future_block_4_rate_8
monetary_info_transaction_count tariff_active_block_8_rate_7
""".split()
