// The message body: ZolvMessage, its enumerations and its 25 payload records.
//
// The module reads as tables: the object identifiers, the six setting
// enumerations, one field table per record, and the identifier -> record
// dispatch. The departures are the message's own four methods, which run the
// dispatch and then act on whatever record `message` holds.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

// ---------------------------------------------------------------- enumerations

// The protocol's object identifiers, in ascending order of code.
const EnumMember object_ids[] = {
    {"firmware_version", 0x000201},
    {"three_phase_hardware_configuration", 0x000503},
    {"instantaneous_active_power", 0x010700},
    {"three_phase_total_active_import", 0x010800},
    {"three_phase_total_active_export", 0x020800},
    {"instantaneous_reactive_power", 0x030700},
    {"three_phase_total_reactive_import", 0x030800},
    {"three_phase_total_reactive_export", 0x040800},
    {"three_phase_total_apparent_import", 0x090800},
    {"instantaneous_current", 0x0B0700},
    {"average_current", 0x0B1800},
    {"instantaneous_voltage", 0x0C0700},
    {"average_voltage", 0x0C1800},
    {"tariff_time_switch_element_a_or_single", 0x0D0000},
    {"tariff_time_switch_element_b", 0x0D00FF},
    {"instantaneous_power_factor", 0x0D0700},
    {"instantaneous_frequency", 0x0E0700},
    {"average_frequency", 0x0E1800},
    {"three_phase_total_apparent_export", 0x100800},
    {"element_a_instantaneous_active_power_import", 0x150700},
    {"three_phase_instantaneous_voltage_l1", 0x200700},
    {"element_b_instantaneous_active_power_import", 0x290700},
    {"three_phase_instantaneous_voltage_l2", 0x340700},
    {"three_phase_instantaneous_voltage_l3", 0x480700},
    {"serial", 0x600100},
    {"hardware_version", 0x608000},
    {"time", 0x800800},
    {"three_phase_read", 0xD7060A},
    {"three_phase_initiate_read", 0xD70A0C},
    {"active_import_demand", 0xD79600},
    {"active_export_demand", 0xD79601},
    {"reactive_import_demand", 0xD79602},
    {"reactive_export_demand", 0xD79603},
    {"reactive_energy_quadrant_1_demand", 0xD79604},
    {"reactive_energy_quadrant_2_demand", 0xD79605},
    {"reactive_energy_quadrant_3_demand", 0xD79606},
    {"reactive_energy_quadrant_4_demand", 0xD79607},
    {"three_phase_serial", 0xD7FF10},
    {"prepay_balance", 0xFFC802},
    {"prepay_token_send", 0xFFC803},
    {"tariff_active_prepayment_emergency_credit", 0xFFC805},
    {"tariff_active_prepayment_ecredit_availability", 0xFFC806},
    {"tariff_active_prepayment_debt_recovery_rate", 0xFFC807},
    {"tariff_future_prepayment_emergency_credit", 0xFFC808},
    {"tariff_future_prepayment_ecredit_availability", 0xFFC809},
    {"tariff_future_prepayment_debt_recovery_rate", 0xFFC80A},
    {"monetary_info_transaction_count", 0xFFC83E},
    {"monetary_info_transaction_details", 0xFFC840},
    {"tariff_active_gas", 0xFFC964},
    {"tariff_future_gas", 0xFFC965},
    {"tariff_future_element_b_tou_rate_1", 0xFFF601},
    {"tariff_future_element_b_tou_rate_2", 0xFFF602},
    {"tariff_future_element_b_tou_rate_3", 0xFFF603},
    {"tariff_future_element_b_tou_rate_4", 0xFFF604},
    {"tariff_active_element_b_tou_rate_1", 0xFFF701},
    {"tariff_active_element_b_tou_rate_2", 0xFFF702},
    {"tariff_active_element_b_tou_rate_3", 0xFFF703},
    {"tariff_active_element_b_tou_rate_4", 0xFFF704},
    {"tariff_future_block_1_rate_1", 0xFFF801}, {"tariff_future_block_1_rate_2", 0xFFF802},
    {"tariff_future_block_1_rate_3", 0xFFF803}, {"tariff_future_block_1_rate_4", 0xFFF804},
    {"tariff_future_block_1_rate_5", 0xFFF805}, {"tariff_future_block_1_rate_6", 0xFFF806},
    {"tariff_future_block_1_rate_7", 0xFFF807}, {"tariff_future_block_1_rate_8", 0xFFF808},
    {"tariff_future_block_2_rate_1", 0xFFF809}, {"tariff_future_block_2_rate_2", 0xFFF80A},
    {"tariff_future_block_2_rate_3", 0xFFF80B}, {"tariff_future_block_2_rate_4", 0xFFF80C},
    {"tariff_future_block_2_rate_5", 0xFFF80D}, {"tariff_future_block_2_rate_6", 0xFFF80E},
    {"tariff_future_block_2_rate_7", 0xFFF80F}, {"tariff_future_block_2_rate_8", 0xFFF810},
    {"tariff_future_block_3_rate_1", 0xFFF811}, {"tariff_future_block_3_rate_2", 0xFFF812},
    {"tariff_future_block_3_rate_3", 0xFFF813}, {"tariff_future_block_3_rate_4", 0xFFF814},
    {"tariff_future_block_3_rate_5", 0xFFF815}, {"tariff_future_block_3_rate_6", 0xFFF816},
    {"tariff_future_block_3_rate_7", 0xFFF817}, {"tariff_future_block_3_rate_8", 0xFFF818},
    {"tariff_future_block_4_rate_1", 0xFFF819}, {"tariff_future_block_4_rate_2", 0xFFF81A},
    {"tariff_future_block_4_rate_3", 0xFFF81B}, {"tariff_future_block_4_rate_4", 0xFFF81C},
    {"tariff_future_block_4_rate_5", 0xFFF81D}, {"tariff_future_block_4_rate_6", 0xFFF81E},
    {"tariff_future_block_4_rate_7", 0xFFF81F}, {"tariff_future_block_4_rate_8", 0xFFF820},
    {"tariff_future_block_5_rate_1", 0xFFF821}, {"tariff_future_block_5_rate_2", 0xFFF822},
    {"tariff_future_block_5_rate_3", 0xFFF823}, {"tariff_future_block_5_rate_4", 0xFFF824},
    {"tariff_future_block_5_rate_5", 0xFFF825}, {"tariff_future_block_5_rate_6", 0xFFF826},
    {"tariff_future_block_5_rate_7", 0xFFF827}, {"tariff_future_block_5_rate_8", 0xFFF828},
    {"tariff_future_block_6_rate_1", 0xFFF829}, {"tariff_future_block_6_rate_2", 0xFFF82A},
    {"tariff_future_block_6_rate_3", 0xFFF82B}, {"tariff_future_block_6_rate_4", 0xFFF82C},
    {"tariff_future_block_6_rate_5", 0xFFF82D}, {"tariff_future_block_6_rate_6", 0xFFF82E},
    {"tariff_future_block_6_rate_7", 0xFFF82F}, {"tariff_future_block_6_rate_8", 0xFFF830},
    {"tariff_future_block_7_rate_1", 0xFFF831}, {"tariff_future_block_7_rate_2", 0xFFF832},
    {"tariff_future_block_7_rate_3", 0xFFF833}, {"tariff_future_block_7_rate_4", 0xFFF834},
    {"tariff_future_block_7_rate_5", 0xFFF835}, {"tariff_future_block_7_rate_6", 0xFFF836},
    {"tariff_future_block_7_rate_7", 0xFFF837}, {"tariff_future_block_7_rate_8", 0xFFF838},
    {"tariff_future_block_8_rate_1", 0xFFF839}, {"tariff_future_block_8_rate_2", 0xFFF83A},
    {"tariff_future_block_8_rate_3", 0xFFF83B}, {"tariff_future_block_8_rate_4", 0xFFF83C},
    {"tariff_future_block_8_rate_5", 0xFFF83D}, {"tariff_future_block_8_rate_6", 0xFFF83E},
    {"tariff_future_block_8_rate_7", 0xFFF83F}, {"tariff_future_block_8_rate_8", 0xFFF840},
    {"tariff_active_block_1_rate_1", 0xFFF901}, {"tariff_active_block_1_rate_2", 0xFFF902},
    {"tariff_active_block_1_rate_3", 0xFFF903}, {"tariff_active_block_1_rate_4", 0xFFF904},
    {"tariff_active_block_1_rate_5", 0xFFF905}, {"tariff_active_block_1_rate_6", 0xFFF906},
    {"tariff_active_block_1_rate_7", 0xFFF907}, {"tariff_active_block_1_rate_8", 0xFFF908},
    {"tariff_active_block_2_rate_1", 0xFFF909}, {"tariff_active_block_2_rate_2", 0xFFF90A},
    {"tariff_active_block_2_rate_3", 0xFFF90B}, {"tariff_active_block_2_rate_4", 0xFFF90C},
    {"tariff_active_block_2_rate_5", 0xFFF90D}, {"tariff_active_block_2_rate_6", 0xFFF90E},
    {"tariff_active_block_2_rate_7", 0xFFF90F}, {"tariff_active_block_2_rate_8", 0xFFF910},
    {"tariff_active_block_3_rate_1", 0xFFF911}, {"tariff_active_block_3_rate_2", 0xFFF912},
    {"tariff_active_block_3_rate_3", 0xFFF913}, {"tariff_active_block_3_rate_4", 0xFFF914},
    {"tariff_active_block_3_rate_5", 0xFFF915}, {"tariff_active_block_3_rate_6", 0xFFF916},
    {"tariff_active_block_3_rate_7", 0xFFF917}, {"tariff_active_block_3_rate_8", 0xFFF918},
    {"tariff_active_block_4_rate_1", 0xFFF919}, {"tariff_active_block_4_rate_2", 0xFFF91A},
    {"tariff_active_block_4_rate_3", 0xFFF91B}, {"tariff_active_block_4_rate_4", 0xFFF91C},
    {"tariff_active_block_4_rate_5", 0xFFF91D}, {"tariff_active_block_4_rate_6", 0xFFF91E},
    {"tariff_active_block_4_rate_7", 0xFFF91F}, {"tariff_active_block_4_rate_8", 0xFFF920},
    {"tariff_active_block_5_rate_1", 0xFFF921}, {"tariff_active_block_5_rate_2", 0xFFF922},
    {"tariff_active_block_5_rate_3", 0xFFF923}, {"tariff_active_block_5_rate_4", 0xFFF924},
    {"tariff_active_block_5_rate_5", 0xFFF925}, {"tariff_active_block_5_rate_6", 0xFFF926},
    {"tariff_active_block_5_rate_7", 0xFFF927}, {"tariff_active_block_5_rate_8", 0xFFF928},
    {"tariff_active_block_6_rate_1", 0xFFF929}, {"tariff_active_block_6_rate_2", 0xFFF92A},
    {"tariff_active_block_6_rate_3", 0xFFF92B}, {"tariff_active_block_6_rate_4", 0xFFF92C},
    {"tariff_active_block_6_rate_5", 0xFFF92D}, {"tariff_active_block_6_rate_6", 0xFFF92E},
    {"tariff_active_block_6_rate_7", 0xFFF92F}, {"tariff_active_block_6_rate_8", 0xFFF930},
    {"tariff_active_block_7_rate_1", 0xFFF931}, {"tariff_active_block_7_rate_2", 0xFFF932},
    {"tariff_active_block_7_rate_3", 0xFFF933}, {"tariff_active_block_7_rate_4", 0xFFF934},
    {"tariff_active_block_7_rate_5", 0xFFF935}, {"tariff_active_block_7_rate_6", 0xFFF936},
    {"tariff_active_block_7_rate_7", 0xFFF937}, {"tariff_active_block_7_rate_8", 0xFFF938},
    {"tariff_active_block_8_rate_1", 0xFFF939}, {"tariff_active_block_8_rate_2", 0xFFF93A},
    {"tariff_active_block_8_rate_3", 0xFFF93B}, {"tariff_active_block_8_rate_4", 0xFFF93C},
    {"tariff_active_block_8_rate_5", 0xFFF93D}, {"tariff_active_block_8_rate_6", 0xFFF93E},
    {"tariff_active_block_8_rate_7", 0xFFF93F}, {"tariff_active_block_8_rate_8", 0xFFF940},
    {"csq_net_op", 0xFFFD1D},
    {"daylight_savings_correction_flag", 0xFFFF0B},
    {"decimal_places_displayed_in_energy_registers", 0xFFFF0C},
    {"prepay_enabled_flag", 0xFFFF0D},
    {"prepay_no_debt_recovery_when_emergency_credit_flag", 0xFFFF0E},
    {"prepay_no_standing_charge_when_power_fail_flag", 0xFFFF0F},
    {"backlight", 0xFFFF10},
    {"load_switch", 0xFFFF11},
    {"tariff_active_threshold_values", 0xFFFF1E},
    {"tariff_future_threshold_values", 0xFFFF1F},
    {"tariff_active_threshold_mask", 0xFFFF20},
    {"tariff_future_threshold_mask", 0xFFFF21},
    {"tariff_active_standing_charge", 0xFFFF22},
    {"tariff_future_standing_charge", 0xFFFF23},
    {"tariff_future_activation_datetime", 0xFFFF24},
    {"tariff_active_tou_rate", 0xFFFF2B},
    {"tariff_active_block_rate", 0xFFFF2C},
    {"tariff_active_price_index_current", 0xFFFF2D},
    {"tariff_active_price", 0xFFFF2E},
    {"event_log", 0xFFFF49},
    {"tariff_active_element_b_tou_rate", 0xFFFF4B},
    {"tariff_active_element_b_price_index_current", 0xFFFF4C},
    {"tariff_active_element_b_price", 0xFFFF4D},
    {"tariff_active_tou_flag", 0xFFFF4E},
    {"tariff_future_tou_flag", 0xFFFF4F},
    {"read_element_b", 0xFFFFF8},
    {"read_element_a", 0xFFFFFC},
};

// DayOfWeekType counts from sunday = 0 to saturday = 6; TimeRec reads its last byte through it.
const EnumMember days_of_week[] = {
    {"sunday", 0}, {"monday", 1}, {"tuesday", 2}, {"wednesday", 3},
    {"thursday", 4}, {"friday", 5}, {"saturday", 6},
};
// Backs the one-bit meter_type field, so its two members cover every value that field can hold.
const EnumMember three_phase_meter_types[] = {{"jk_ct_operated", 0}, {"jw_whole_current", 1}};
// BacklightSettingType: an unbroken run from 0 to 30, then three separate codes. The bytes from 31
// to 0x65, and those lying between 0x66, 0x77 and 0xFF, have no member.
const EnumMember backlight_settings[] = {
    {"normal_sp_or_always_off_3p", 0},
    {"n1_seconds_turn_off_3p", 1}, {"n2_seconds_turn_off_3p", 2}, {"n3_seconds_turn_off_3p", 3},
    {"n4_seconds_turn_off_3p", 4}, {"n5_seconds_turn_off_3p", 5}, {"n6_seconds_turn_off_3p", 6},
    {"n7_seconds_turn_off_3p", 7}, {"n8_seconds_turn_off_3p", 8}, {"n9_seconds_turn_off_3p", 9},
    {"n10_seconds_turn_off_3p", 10}, {"n11_seconds_turn_off_3p", 11}, {"n12_seconds_turn_off_3p", 12},
    {"n13_seconds_turn_off_3p", 13}, {"n14_seconds_turn_off_3p", 14}, {"n15_seconds_turn_off_3p", 15},
    {"n16_seconds_turn_off_3p", 16}, {"n17_seconds_turn_off_3p", 17}, {"n18_seconds_turn_off_3p", 18},
    {"n19_seconds_turn_off_3p", 19}, {"n20_seconds_turn_off_3p", 20}, {"n21_seconds_turn_off_3p", 21},
    {"n22_seconds_turn_off_3p", 22}, {"n23_seconds_turn_off_3p", 23}, {"n24_seconds_turn_off_3p", 24},
    {"n25_seconds_turn_off_3p", 25}, {"n26_seconds_turn_off_3p", 26}, {"n27_seconds_turn_off_3p", 27},
    {"n28_seconds_turn_off_3p", 28}, {"n29_seconds_turn_off_3p", 29}, {"n30_seconds_turn_off_3p", 30},
    {"always_off_sp", 0x66}, {"always_on_sp", 0x77}, {"always_on_3p", 0xFF},
};
// Like the meter type, a two-member table for a one-bit field.
const EnumMember three_phase_middle_outputs[] = {{"auxiliary_relay_fitted", 0}, {"pulse_output_fitted", 1}};
// Four codes, read through LoadSwitchRec's single byte.
const EnumMember load_switch_settings[] = {
    {"normal_button_always", 0}, {"no_button_prepay_mode", 0x66},
    {"no_button_credit_mode", 0x77}, {"never_button_required", 0x88},
};
// Shared by six one-bit fields of the hardware configuration, each of which holds 0 or 1.
const EnumMember three_phase_fitted_flags[] = {{"not_fitted", 0}, {"fitted", 1}};

// Each EnumDef's name becomes a nested enumeration of ZolvMessage, which the "ZolvMessage.<name>"
// paths in the record fields refer to. ObjectIdType is also what the dispatch and the Catalogue
// read by attribute, so renaming it touches both.
const EnumDef object_id_type{"ObjectIdType", object_ids};
const EnumDef day_of_week_type{"DayOfWeekType", days_of_week};
const EnumDef three_phase_meter_type{"ThreePhaseMeterType", three_phase_meter_types};
const EnumDef backlight_setting_type{"BacklightSettingType", backlight_settings};
const EnumDef three_phase_middle_output{"ThreePhaseMiddleOutput", three_phase_middle_outputs};
const EnumDef load_switch_setting_type{"LoadSwitchSettingType", load_switch_settings};
const EnumDef three_phase_fitted_flag{"ThreePhaseFittedFlag", three_phase_fitted_flags};

// ---------------------------------------------------------------- payload records
// Nested records keep the root they are handed; integers are little-endian.

Struct record(const char* path, std::vector<Field> fields) { return {path, {}, Root::AsGiven, std::move(fields)}; }

// One unsigned byte, shared by several tariff identifiers in the dispatch, tariff_active_tou_rate
// and tariff_active_block_rate among them.
const Struct u1_value_rec = record("ZolvMessage.U1ValueRec", {u1("value")});
// One byte read as enabled_flag, shared by the four flag identifiers in the dispatch.
const Struct flag_rec = record("ZolvMessage.FlagRec", {u1("enabled_flag")});
// Two bytes, little-endian: the bytes 01 02 give a count of 0x0201 = 513.
const Struct monetary_info_transaction_count_rec =
    record("ZolvMessage.MonetaryInfoTransactionCountRec", {u2le("count")});
// Four unsigned bytes; the record that most dispatch cases select, including the tariff block
// rates listed there.
const Struct u4le_value_rec = record("ZolvMessage.U4leValueRec", {u4le("value")});
// Signed, so the bytes FF FF FF FF read as a balance of -1 rather than 4294967295.
const Struct prepay_balance_rec = record("ZolvMessage.PrepayBalanceRec", {s4le("balance")});

// The four voltage records share one layout but stay separate structs, because record_class names
// each class after its own path.
const Struct instantaneous_voltage_rec = record("ZolvMessage.InstantaneousVoltageRec", {u2le("voltage")});
const Struct three_phase_instantaneous_voltage_l1_rec =
    record("ZolvMessage.ThreePhaseInstantaneousVoltageL1Rec", {u2le("voltage")});
const Struct three_phase_instantaneous_voltage_l2_rec =
    record("ZolvMessage.ThreePhaseInstantaneousVoltageL2Rec", {u2le("voltage")});
const Struct three_phase_instantaneous_voltage_l3_rec =
    record("ZolvMessage.ThreePhaseInstantaneousVoltageL3Rec", {u2le("voltage")});
// Two bytes of power, shared by instantaneous_active_power and by the element A and element B
// import identifiers.
const Struct instantaneous_active_power_rec = record("ZolvMessage.InstantaneousActivePowerRec", {u2le("power")});

// 16 bytes: the element's four total registers
const Struct reading_rec = record("ZolvMessage.ReadingRec", {
    u4le("import_active"), u4le("export_active"), u4le("import_reactive"), u4le("export_reactive"),
});
// 14 bytes
const Struct tariff_threshold_values_rec = record("ZolvMessage.TariffThresholdValuesRec", {
    u2le("th1"), u2le("th2"), u2le("th3"), u2le("th4"), u2le("th5"), u2le("th6"), u2le("th7"),
});

// 7 bytes; the weekday is resolved through DayOfWeekType
const Struct time_rec = record("ZolvMessage.TimeRec", {
    u1("year"), u1("month"), u1("date"), u1("hour"), u1("minute"), u1("second"),
    enum_u1("day_of_week", "ZolvMessage.DayOfWeekType"),
});
// One byte resolved through BacklightSettingType.
const Struct backlight_rec = record("ZolvMessage.BacklightRec", {enum_u1("setting", "ZolvMessage.BacklightSettingType")});
const Struct load_switch_rec =
    record("ZolvMessage.LoadSwitchRec", {enum_u1("setting", "ZolvMessage.LoadSwitchSettingType")});

// Bit fields, most significant bit first; each record's bits fill one byte.
const Struct csq_net_op_rec = record("ZolvMessage.CsqNetOpRec", {bits("network_operator", 3), bits("csq", 5)});
// The flags go most significant bit first, so rate8 is the top bit and rate1 the bottom one: a
// byte of 0x81 sets rate8 and rate1 and clears the rest.
const Struct tariff_threshold_mask_rec = record("ZolvMessage.TariffThresholdMaskRec", {
    flag("rate8"), flag("rate7"), flag("rate6"), flag("rate5"),
    flag("rate4"), flag("rate3"), flag("rate2"), flag("rate1"),
});
// 4 bytes: eight one-bit settings, then three unused bytes
const Struct three_phase_hardware_configuration_rec = record("ZolvMessage.ThreePhaseHardwareConfigurationRec", {
    enum_bits("meter_type", 1, "ZolvMessage.ThreePhaseMeterType"),
    enum_bits("middle_output_terminals", 1, "ZolvMessage.ThreePhaseMiddleOutput"),
    enum_bits("disconnect_switch", 1, "ZolvMessage.ThreePhaseFittedFlag"),
    enum_bits("gsm_communications", 1, "ZolvMessage.ThreePhaseFittedFlag"),
    enum_bits("real_time_clock", 1, "ZolvMessage.ThreePhaseFittedFlag"),
    enum_bits("magnetic_detection", 1, "ZolvMessage.ThreePhaseFittedFlag"),
    enum_bits("terminal_cover_tamper_switch", 1, "ZolvMessage.ThreePhaseFittedFlag"),
    enum_bits("top_cover_tamper_switch", 1, "ZolvMessage.ThreePhaseFittedFlag"),
    bytes("unused", 3),
});

// Fixed-length blocks, their lengths checked by _check.
const Struct prepay_token_send_rec = record("ZolvMessage.PrepayTokenSendRec", {ascii("token", 20)});
// 80 raw bytes, selected by both tariff time switch identifiers.
const Struct tariff_time_switch_settings_rec =
    record("ZolvMessage.TariffTimeSwitchSettingsRec", {bytes("switch_settings", 80)});
// 8 + 4 + 4 = 16 bytes; the first eight stay raw, and only the payment time and the signed payment
// value are decoded.
const Struct monetary_info_transaction_details_rec = record("ZolvMessage.MonetaryInfoTransactionDetailsRec", {
    bytes("undecoded_bytes", 8), u4le("payment_time"), s4le("payment_value"),
});

// To the end of the stream; writing them requires the stream to end right after.
const Struct serial_rec = record("ZolvMessage.SerialRec", {ascii_full("serial")});
const Struct hardware_rec = record("ZolvMessage.HardwareRec", {ascii_full("hardware")});
// Single bytes repeated until the stream ends, so the version is a sequence of integers rather
// than one bytes object.
const Struct firmware_rec = record("ZolvMessage.FirmwareRec", {u1("version_bytes").until_eof()});
// Takes every identifier that matches no case and keeps its bytes undecoded.
const Struct default_rec = record("ZolvMessage.DefaultRec", {bytes_full("payload")});

// ---------------------------------------------------------------- dispatch

struct Case {
    // Read by getattr on ObjectIdType, both when the Catalogue is built and in the ordered tests,
    // so each name must be a member of object_ids or the lookup raises; a failure while the
    // Catalogue is built fails the import.
    const char* member;  // of ObjectIdType
    // Several cases share one record struct; the pointer picks the layout and, through its path,
    // the class that is built.
    const Struct* record;
};

// The identifiers with a record of their own, in the order in which the
// message's methods test them; every other value selects DefaultRec.
const Case cases[] = {
    {"element_b_instantaneous_active_power_import", &instantaneous_active_power_rec},
    {"tariff_active_block_7_rate_5", &u4le_value_rec},
    {"tariff_active_block_6_rate_5", &u4le_value_rec},
    {"tariff_future_block_6_rate_3", &u4le_value_rec},
    {"tariff_future_block_5_rate_7", &u4le_value_rec},
    {"tariff_future_block_3_rate_4", &u4le_value_rec},
    {"tariff_active_element_b_tou_rate_3", &u4le_value_rec},
    {"tariff_future_block_4_rate_5", &u4le_value_rec},
    {"element_a_instantaneous_active_power_import", &instantaneous_active_power_rec},
    {"tariff_future_block_8_rate_6", &u4le_value_rec},
    {"tariff_active_threshold_values", &tariff_threshold_values_rec},
    {"tariff_active_block_7_rate_3", &u4le_value_rec},
    {"tariff_active_block_1_rate_4", &u4le_value_rec},
    {"three_phase_total_apparent_import", &u4le_value_rec},
    {"tariff_active_block_7_rate_2", &u4le_value_rec},
    {"tariff_active_block_8_rate_4", &u4le_value_rec},
    {"tariff_future_block_7_rate_3", &u4le_value_rec},
    {"tariff_active_block_5_rate_7", &u4le_value_rec},
    {"tariff_future_block_3_rate_3", &u4le_value_rec},
    {"instantaneous_active_power", &instantaneous_active_power_rec},
    {"tariff_active_block_5_rate_8", &u4le_value_rec},
    {"tariff_active_block_3_rate_3", &u4le_value_rec},
    {"tariff_active_prepayment_ecredit_availability", &u4le_value_rec},
    {"tariff_future_block_1_rate_4", &u4le_value_rec},
    {"tariff_active_block_1_rate_8", &u4le_value_rec},
    {"tariff_active_block_8_rate_6", &u4le_value_rec},
    {"tariff_future_block_1_rate_2", &u4le_value_rec},
    {"tariff_future_element_b_tou_rate_1", &u4le_value_rec},
    {"tariff_active_block_3_rate_8", &u4le_value_rec},
    {"three_phase_instantaneous_voltage_l3", &three_phase_instantaneous_voltage_l3_rec},
    {"tariff_active_block_6_rate_3", &u4le_value_rec},
    {"tariff_future_block_8_rate_1", &u4le_value_rec},
    {"tariff_active_element_b_price_index_current", &u1_value_rec},
    {"tariff_active_block_2_rate_2", &u4le_value_rec},
    {"daylight_savings_correction_flag", &flag_rec},
    {"tariff_active_prepayment_emergency_credit", &u4le_value_rec},
    {"tariff_future_block_7_rate_7", &u4le_value_rec},
    {"tariff_future_activation_datetime", &u4le_value_rec},
    {"tariff_future_block_2_rate_1", &u4le_value_rec},
    {"tariff_active_element_b_tou_rate_4", &u4le_value_rec},
    {"tariff_future_block_8_rate_7", &u4le_value_rec},
    {"tariff_future_block_2_rate_2", &u4le_value_rec},
    {"tariff_time_switch_element_a_or_single", &tariff_time_switch_settings_rec},
    {"tariff_future_block_6_rate_2", &u4le_value_rec},
    {"prepay_token_send", &prepay_token_send_rec},
    {"csq_net_op", &csq_net_op_rec},
    {"tariff_active_block_4_rate_4", &u4le_value_rec},
    {"tariff_active_block_6_rate_8", &u4le_value_rec},
    {"tariff_active_block_7_rate_1", &u4le_value_rec},
    {"tariff_future_block_1_rate_8", &u4le_value_rec},
    {"tariff_future_element_b_tou_rate_2", &u4le_value_rec},
    {"tariff_future_block_5_rate_4", &u4le_value_rec},
    {"tariff_active_block_3_rate_4", &u4le_value_rec},
    {"tariff_active_block_5_rate_1", &u4le_value_rec},
    {"tariff_active_block_1_rate_7", &u4le_value_rec},
    {"three_phase_serial", &serial_rec},
    {"hardware_version", &hardware_rec},
    {"tariff_future_block_7_rate_4", &u4le_value_rec},
    {"tariff_future_standing_charge", &u4le_value_rec},
    {"three_phase_total_reactive_export", &u4le_value_rec},
    {"tariff_active_block_3_rate_7", &u4le_value_rec},
    {"tariff_future_block_6_rate_1", &u4le_value_rec},
    {"tariff_future_block_3_rate_8", &u4le_value_rec},
    {"tariff_active_element_b_tou_rate", &u1_value_rec},
    {"tariff_active_block_5_rate_2", &u4le_value_rec},
    {"tariff_future_block_7_rate_5", &u4le_value_rec},
    {"tariff_future_block_2_rate_4", &u4le_value_rec},
    {"tariff_active_element_b_tou_rate_1", &u4le_value_rec},
    {"tariff_active_block_8_rate_2", &u4le_value_rec},
    {"tariff_active_block_2_rate_7", &u4le_value_rec},
    {"tariff_active_block_3_rate_5", &u4le_value_rec},
    {"tariff_future_block_5_rate_2", &u4le_value_rec},
    {"tariff_future_block_3_rate_1", &u4le_value_rec},
    {"tariff_future_block_3_rate_6", &u4le_value_rec},
    {"tariff_future_prepayment_debt_recovery_rate", &u4le_value_rec},
    {"time", &time_rec},
    {"tariff_future_block_1_rate_1", &u4le_value_rec},
    {"tariff_active_block_8_rate_3", &u4le_value_rec},
    {"tariff_future_prepayment_emergency_credit", &u4le_value_rec},
    {"tariff_active_block_1_rate_3", &u4le_value_rec},
    {"tariff_active_block_1_rate_5", &u4le_value_rec},
    {"tariff_active_block_8_rate_8", &u4le_value_rec},
    {"tariff_future_block_3_rate_5", &u4le_value_rec},
    {"tariff_active_block_2_rate_5", &u4le_value_rec},
    {"tariff_future_block_6_rate_7", &u4le_value_rec},
    {"monetary_info_transaction_details", &monetary_info_transaction_details_rec},
    {"tariff_active_block_5_rate_3", &u4le_value_rec},
    {"tariff_active_block_4_rate_1", &u4le_value_rec},
    {"tariff_future_block_6_rate_5", &u4le_value_rec},
    {"tariff_future_block_8_rate_3", &u4le_value_rec},
    {"tariff_future_block_8_rate_2", &u4le_value_rec},
    {"tariff_active_block_7_rate_6", &u4le_value_rec},
    {"tariff_active_block_8_rate_1", &u4le_value_rec},
    {"tariff_time_switch_element_b", &tariff_time_switch_settings_rec},
    {"three_phase_instantaneous_voltage_l1", &three_phase_instantaneous_voltage_l1_rec},
    {"tariff_future_block_7_rate_6", &u4le_value_rec},
    {"tariff_active_block_2_rate_1", &u4le_value_rec},
    {"tariff_active_block_4_rate_2", &u4le_value_rec},
    {"read_element_b", &reading_rec},
    {"tariff_active_standing_charge", &u4le_value_rec},
    {"tariff_future_block_8_rate_5", &u4le_value_rec},
    {"tariff_future_block_2_rate_5", &u4le_value_rec},
    {"tariff_future_block_8_rate_4", &u4le_value_rec},
    {"tariff_active_block_7_rate_4", &u4le_value_rec},
    {"tariff_active_block_5_rate_4", &u4le_value_rec},
    {"serial", &serial_rec},
    {"three_phase_hardware_configuration", &three_phase_hardware_configuration_rec},
    {"tariff_active_block_1_rate_1", &u4le_value_rec},
    {"instantaneous_voltage", &instantaneous_voltage_rec},
    {"tariff_active_block_3_rate_1", &u4le_value_rec},
    {"tariff_active_block_2_rate_8", &u4le_value_rec},
    {"tariff_active_block_rate", &u1_value_rec},
    {"tariff_active_gas", &u4le_value_rec},
    {"tariff_future_block_2_rate_6", &u4le_value_rec},
    {"tariff_future_block_6_rate_4", &u4le_value_rec},
    {"tariff_active_block_8_rate_5", &u4le_value_rec},
    {"tariff_active_block_1_rate_6", &u4le_value_rec},
    {"tariff_future_block_3_rate_7", &u4le_value_rec},
    {"prepay_no_debt_recovery_when_emergency_credit_flag", &flag_rec},
    {"tariff_active_block_7_rate_7", &u4le_value_rec},
    {"tariff_active_block_5_rate_5", &u4le_value_rec},
    {"tariff_active_element_b_tou_rate_2", &u4le_value_rec},
    {"tariff_active_block_2_rate_6", &u4le_value_rec},
    {"tariff_future_block_4_rate_2", &u4le_value_rec},
    {"tariff_active_block_4_rate_3", &u4le_value_rec},
    {"tariff_future_block_1_rate_6", &u4le_value_rec},
    {"tariff_active_block_4_rate_7", &u4le_value_rec},
    {"prepay_no_standing_charge_when_power_fail_flag", &flag_rec},
    {"tariff_future_block_4_rate_3", &u4le_value_rec},
    {"tariff_future_gas", &u4le_value_rec},
    {"prepay_balance", &prepay_balance_rec},
    {"tariff_active_block_4_rate_5", &u4le_value_rec},
    {"tariff_active_block_6_rate_2", &u4le_value_rec},
    {"tariff_active_block_3_rate_2", &u4le_value_rec},
    {"tariff_active_price_index_current", &u1_value_rec},
    {"tariff_active_block_1_rate_2", &u4le_value_rec},
    {"tariff_active_block_3_rate_6", &u4le_value_rec},
    {"tariff_future_block_4_rate_4", &u4le_value_rec},
    {"tariff_active_block_6_rate_1", &u4le_value_rec},
    {"tariff_future_block_7_rate_8", &u4le_value_rec},
    {"tariff_future_block_7_rate_2", &u4le_value_rec},
    {"tariff_future_block_4_rate_6", &u4le_value_rec},
    {"tariff_active_block_2_rate_4", &u4le_value_rec},
    {"tariff_future_block_1_rate_3", &u4le_value_rec},
    {"three_phase_total_reactive_import", &u4le_value_rec},
    {"tariff_future_threshold_values", &tariff_threshold_values_rec},
    {"tariff_future_block_5_rate_3", &u4le_value_rec},
    {"tariff_future_element_b_tou_rate_3", &u4le_value_rec},
    {"three_phase_instantaneous_voltage_l2", &three_phase_instantaneous_voltage_l2_rec},
    {"tariff_active_block_4_rate_8", &u4le_value_rec},
    {"tariff_future_block_2_rate_7", &u4le_value_rec},
    {"tariff_active_block_6_rate_4", &u4le_value_rec},
    {"tariff_future_tou_flag", &u1_value_rec},
    {"tariff_future_block_1_rate_7", &u4le_value_rec},
    {"tariff_future_block_5_rate_8", &u4le_value_rec},
    {"tariff_future_block_1_rate_5", &u4le_value_rec},
    {"three_phase_total_apparent_export", &u4le_value_rec},
    {"tariff_active_block_6_rate_7", &u4le_value_rec},
    {"tariff_future_block_5_rate_5", &u4le_value_rec},
    {"tariff_future_threshold_mask", &tariff_threshold_mask_rec},
    {"tariff_future_block_6_rate_6", &u4le_value_rec},
    {"tariff_future_element_b_tou_rate_4", &u4le_value_rec},
    {"tariff_active_block_5_rate_6", &u4le_value_rec},
    {"tariff_future_block_2_rate_8", &u4le_value_rec},
    {"tariff_future_block_3_rate_2", &u4le_value_rec},
    {"prepay_enabled_flag", &flag_rec},
    {"tariff_future_block_2_rate_3", &u4le_value_rec},
    {"tariff_future_block_7_rate_1", &u4le_value_rec},
    {"tariff_active_prepayment_debt_recovery_rate", &u4le_value_rec},
    {"three_phase_total_active_import", &u4le_value_rec},
    {"tariff_future_block_4_rate_7", &u4le_value_rec},
    {"tariff_future_block_5_rate_1", &u4le_value_rec},
    {"tariff_future_block_6_rate_8", &u4le_value_rec},
    {"three_phase_total_active_export", &u4le_value_rec},
    {"tariff_active_element_b_price", &u4le_value_rec},
    {"load_switch", &load_switch_rec},
    {"tariff_active_block_2_rate_3", &u4le_value_rec},
    {"tariff_future_block_8_rate_8", &u4le_value_rec},
    {"tariff_active_block_4_rate_6", &u4le_value_rec},
    {"tariff_active_price", &u4le_value_rec},
    {"read_element_a", &reading_rec},
    {"tariff_active_block_6_rate_6", &u4le_value_rec},
    {"backlight", &backlight_rec},
    {"tariff_active_block_7_rate_8", &u4le_value_rec},
    {"firmware_version", &firmware_rec},
    {"tariff_future_prepayment_ecredit_availability", &u4le_value_rec},
    {"tariff_future_block_4_rate_1", &u4le_value_rec},
    {"tariff_active_threshold_mask", &tariff_threshold_mask_rec},
    {"tariff_active_tou_rate", &u1_value_rec},
    {"tariff_future_block_5_rate_6", &u4le_value_rec},
    {"tariff_future_block_4_rate_8", &u4le_value_rec},
    {"monetary_info_transaction_count", &monetary_info_transaction_count_rec},
    {"tariff_active_block_8_rate_7", &u4le_value_rec},
};

// The sentinel that find_case returns when no case matched; record_of maps it to DefaultRec.
constexpr int no_case = -1;

// Any position other than no_case must index cases.
const Struct& record_of(int position) { return position == no_case ? default_rec : *cases[position].record; }

// Callers only apply this to objects already known to be types, through PyType_Check, an exact
// type test or a nonzero tag that version_tag gave.
PyTypeObject* as_type(PyObject* type) { return reinterpret_cast<PyTypeObject*>(type); }

// A valid version tag of the type, or 0 (not a type, or no tag to be had).
// The interpreter resets a type's tag whenever the type or one of its bases
// changes, and never hands out the same tag twice.
unsigned int version_tag(PyObject* type) {
    // When the interpreter cannot assign a tag, the call returns 0 and so does this function; a
    // recorded 0 then turns the short cut off for good.
    if (!PyType_Check(type) || !PyUnstable_Type_AssignVersionTag(as_type(type))) return 0;
    return as_type(type)->tp_version_tag;
}

// A recorded 0 never counts as unchanged, so an object that had no tag sends every dispatch down
// the ordered tests.
bool unchanged(const Ref& type, unsigned int tag) { return tag != 0 && as_type(type.get())->tp_version_tag == tag; }

// The dispatch's short cut, kept in the module's state. While ZolvMessage, its
// ObjectIdType enumeration and the enumeration's metaclass are the objects this
// copy of the module made and none of them has changed since (same version
// tags), every lookup of the ordered tests gives the same objects as when the
// catalogue was built. If the enumeration also keeps the identity equality of
// plain enumerations and the case members are still its own, a member of it or
// an exact int can only ever equal the case member that it *is*: the ordered
// tests then show nothing, and a lookup by address gives the same answer.
class Catalogue final : public ModuleState {
public:
    // Built once, after ZolvMessage is defined. It takes the class from the globals, the class's
    // ObjectIdType and that enumeration's own type, then each case member in case order.
    explicit Catalogue(PyObject* globals) {
        message_ = global(globals, "ZolvMessage");
        enumeration_ = getattr(message_.get(), "ObjectIdType");
        metaclass_ = Ref::borrow(reinterpret_cast<PyObject*>(Py_TYPE(enumeration_.get())));
        // The tuple owns one strong reference per case member; by_address_ only borrows them.
        members_ = Ref::steal(PyTuple_New(std::size(cases)));
        for (int i = 0; i < int(std::size(cases)); ++i) {
            Ref member = getattr(enumeration_.get(), cases[i].member);
            // The pointer is recorded before release moves the reference into the tuple; it is the
            // same object either way.
            by_address_.emplace_back(member.get(), i);
            PyTuple_SET_ITEM(members_.get(), i, member.release());
        }
        // Sorted by address, then by position, for the binary search in find.
        std::sort(by_address_.begin(), by_address_.end());
        // Tags are taken last, after every attribute lookup above has run.
        message_tag_ = version_tag(message_.get());
        enumeration_tag_ = version_tag(enumeration_.get());
        metaclass_tag_ = version_tag(metaclass_.get());
    }

    // The position of the first case that `on` equals, when `message` (the
    // module global ZolvMessage just looked up) lets the short cut apply.
    bool find(PyObject* message, PyObject* on, int& position) const {
        // Any of these failing returns false, and the caller runs the ordered tests instead. The
        // cases are: the global is no longer this copy's class; its type is not exactly type; one
        // of the three tags has moved; the enumeration's type is no longer the recorded metaclass;
        // or the enumeration's members compare through something other than object's default rich
        // comparison.
        if (message != message_.get() || !Py_IS_TYPE(message, &PyType_Type) ||
            !unchanged(message_, message_tag_) || !unchanged(enumeration_, enumeration_tag_) ||
            !unchanged(metaclass_, metaclass_tag_) || Py_TYPE(enumeration_.get()) != as_type(metaclass_.get()) ||
            as_type(enumeration_.get())->tp_richcompare != PyBaseObject_Type.tp_richcompare)
            return false;
        // Exact class only, because an instance of a subclass may define its own __eq__.
        bool member = Py_IS_TYPE(on, as_type(enumeration_.get()));
        // Anything else, such as a float or an int subclass, could equal a member through its own
        // comparison, so it takes the ordered tests.
        if (!member && !PyLong_CheckExact(on)) return false;
        // An exact int stays at no_case. Under identity comparison it equals no member, so an
        // object_id of 0x800800 given as a bare int selects DefaultRec rather than TimeRec, as the
        // ordered tests would also find.
        position = no_case;
        if (member) {
            auto found = std::lower_bound(by_address_.begin(), by_address_.end(), std::pair<PyObject*, int>{on, -1});
            // Pairing the address with -1 makes lower_bound land on the lowest position stored for
            // that address, which is the case the ordered tests would reach first.
            if (found != by_address_.end() && found->first == on) position = found->second;
        }
        // Only the cases that the ordered tests would try before the match need their class
        // checked, or all of them when there is no match. A match at position 3 checks members 0
        // to 2.
        return own_members(position == no_case ? int(std::size(cases)) : position);
    }

    // Visits the four strong references; by_address_ borrows from members_ and is left out.
    int traverse(visitproc visit, void* arg) const noexcept override {
        Py_VISIT(message_.get());
        Py_VISIT(enumeration_.get());
        Py_VISIT(metaclass_.get());
        Py_VISIT(members_.get());
        return 0;
    }

private:
    // Whether the first `count` case members are still of the enumeration's
    // class: a member given another class may compare as that class says.
    bool own_members(int count) const {
        PyTypeObject* own = as_type(enumeration_.get());
        // Reads the tuple's item array directly; members_ is set only in the constructor, to a
        // tuple of exactly std::size(cases) members.
        PyObject* const* members = &PyTuple_GET_ITEM(members_.get(), 0);
        bool all = true;  // no early exit: the loop runs without a branch per member
        for (int i = 0; i < count; ++i) all &= Py_IS_TYPE(members[i], own);
        return all;
    }

    // Held strongly, so the identity test on message_ and the tag comparisons refer to the very
    // objects the catalogue was built from.
    Ref message_, enumeration_, metaclass_;
    // 0 means no tag was available, and unchanged then never holds.
    unsigned int message_tag_ = 0, enumeration_tag_ = 0, metaclass_tag_ = 0;
    Ref members_;                                       // the case members, in case order
    std::vector<std::pair<PyObject*, int>> by_address_;  // borrowed from members_ -> position
};

// The object-id dispatch: the position of the first case whose member equals
// `on` (on == ZolvMessage.ObjectIdType.<member>, then its truth), or no_case.
int find_case(const Call& c, PyObject* on) {
    // Read on every call, as running code would read it; the short cut applies only while this is
    // still the catalogue's class.
    Ref message = global(c, "ZolvMessage");
    // The state is gone only once the collector has cleared the module.
    auto* catalogue = static_cast<const Catalogue*>(module_state(c.module));
    // When find returns false, position is left unused and the ordered tests run.
    if (int position; catalogue && catalogue->find(message.get(), on, position)) return position;
    // Each test repeats the lookups of ZolvMessage, ObjectIdType and the member, then compares
    // them with ==. The first test reuses the lookup above. A global or attribute that an earlier
    // comparison replaced is seen by the next test.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        if (i > 0) message = global(c, "ZolvMessage");
        Ref enumeration = getattr(message.get(), "ObjectIdType");
        Ref member = getattr(enumeration.get(), cases[i].member);
        Ref equal = Ref::steal(PyObject_RichCompare(on, member.get(), Py_EQ));
        // The first true comparison wins; a later case with an equal member is never reached.
        if (truth(equal.get())) return i;
    }
    // No case matched, so the record is DefaultRec.
    return no_case;
}

// Each of the message's four methods runs this, even those that discard the position, so the
// lookups and comparisons, with their errors and side effects, happen on every call.
int dispatch(const Call& c) {
    Ref on = attr(c, "object_id");
    return find_case(c, on.get());
}

// ---------------------------------------------------------------- the message

// Builds the selected record over the message's stream, binds it as `message`
// before it reads, then has it read itself.
Ref message_read(const Call& c) {
    // record.path is a dotted path such as "ZolvMessage.TimeRec", resolved by attribute from the
    // module global ZolvMessage.
    const Struct& record = record_of(dispatch(c));
    Ref type = global_path(c, record.path);
    Ref io = attr(c, "_io");
    Ref root = attr(c, "_root");
    // Passed positionally: the message's stream, the message itself and the message's root, so the
    // record reads from where the message's stream stands.
    Ref payload = call(type.get(), {io.get(), c.self(), root.get()});
    // Bound before reading, so if _read raises, self.message still holds the partly read record.
    // _read is then called on the attribute read back, not on the local payload.
    setattr(c.self(), "message", payload.get());
    call_method(attr(c, "message").get(), "_read");
    return none();
}

// The dispatch result is dropped; fetch acts on whatever record self.message already holds.
Ref message_fetch(const Call& c) {
    dispatch(c);
    call_method(attr(c, "message").get(), "_fetch_instances");
    return none();
}

// Declared ahead because message_write refers to it, while its own definition lists message_write.
extern const Struct message;

// The message adds no bytes: whatever record it holds writes itself into the message's stream.
Ref message_write(const Call& c) {
    // The base write runs before the dispatch, so a failure there stops the write before object_id
    // is ever compared.
    write_base(c, message, c[1]);
    dispatch(c);
    Ref payload = attr(c, "message");
    Ref io = attr(c, "_io");
    // The record writes itself into the message's stream.
    call_method(payload.get(), "_write__seq", {io.get()});
    return none();
}

// ConsistencyError("message", self.message.<link>, expected), the error type
// looked up before its arguments are read afresh.
[[noreturn]] void link_error(const Call& c, const char* link, bool parent) {
    // The lambda runs only inside raise_consistency, after the error type is looked up. It yields
    // the record's link and the expected object: self for the parent, self._root for the root.
    raise_consistency(c, "message", [&] {
        return std::pair{getattr(attr(c, "message").get(), link), parent ? Ref::borrow(c.self()) : attr(c, "_root")};
    });
}

// The links of the record to the message: its root first, then its parent.
Ref message_check(const Call& c) {
    // The root is checked before the parent, so a record that is wrong in both reports only its
    // root.
    dispatch(c);
    Ref root = getattr(attr(c, "message").get(), "_root");
    Ref own_root = attr(c, "_root");
    // differs uses !=, so the objects' own __ne__ decides the outcome.
    if (differs(root.get(), own_root.get())) link_error(c, "_root", false);
    Ref parent = getattr(attr(c, "message").get(), "_parent");
    if (differs(parent.get(), c.self())) link_error(c, "_parent", true);
    return none();
}

// Two parameters, len_message and object_id, and no fields. Its four methods are the functions
// above, in read, fetch, write and check order.
const Struct message{
    "ZolvMessage", {"len_message", "object_id"}, Root::OwnWhenFalse, {},
    message_read, message_fetch, message_write, message_check,
};

// The message's five methods; its _check words argument errors as compiled modules do.
const std::array<FunctionDef, 5> message_methods = [] {
    // Runs once during static initialisation; of the FunctionDefs that methods builds for the
    // message, only the fifth is changed.
    auto defs = methods(message);
    defs[4].arg_errors = ArgErrors::Compiled;
    return defs;
}();

// ---------------------------------------------------------------- class tree

ClassDef record_class(const Struct& s, const char* doc = nullptr) {
    // The class name is the path after its first dot: "ZolvMessage.TimeRec" gives "TimeRec". Every
    // path passed here has a dot.
    return {std::strchr(s.path, '.') + 1, "ReadWriteKaitaiStruct", doc, {CodecMethods{&s}}};
}

// This order, not the order in which the structs are declared, is the order in which the nested
// record classes are defined. Each of the 25 records appears once.
const ClassDef record_classes[] = {
    record_class(monetary_info_transaction_count_rec),
    record_class(three_phase_instantaneous_voltage_l1_rec),
    record_class(serial_rec),
    record_class(prepay_balance_rec),
    record_class(reading_rec,
                 "Single read on Element A or B. Defined as \"Total Registers\" in the ZOLV Meter\n"
                 "        Command Reference, issue 2.\n        "),
    record_class(prepay_token_send_rec),
    record_class(u1_value_rec),
    record_class(three_phase_hardware_configuration_rec),
    record_class(load_switch_rec),
    record_class(monetary_info_transaction_details_rec),
    record_class(csq_net_op_rec),
    record_class(tariff_threshold_mask_rec),
    record_class(three_phase_instantaneous_voltage_l3_rec),
    record_class(flag_rec),
    record_class(instantaneous_voltage_rec),
    record_class(firmware_rec),
    record_class(three_phase_instantaneous_voltage_l2_rec),
    record_class(u4le_value_rec),
    record_class(hardware_rec),
    record_class(backlight_rec),
    record_class(tariff_time_switch_settings_rec),
    record_class(tariff_threshold_values_rec),
    record_class(time_rec),
    record_class(default_rec),
    record_class(instantaneous_active_power_rec),
};

// Seven enumerations, then the five methods, then the 25 record classes: 37 members in all. It
// reads message_methods and record_classes, which are defined earlier in this file and so are
// initialised before message_class calls it.
std::vector<Member> message_members() {
    std::vector<Member> members{
        &object_id_type, &day_of_week_type, &three_phase_meter_type, &backlight_setting_type,
        &three_phase_middle_output, &load_switch_setting_type, &three_phase_fitted_flag,
    };
    for (const FunctionDef& def : message_methods) members.push_back(&def);
    for (const ClassDef& def : record_classes) members.push_back(&def);
    return members;
}

const ClassDef message_class{
    "ZolvMessage", "ReadWriteKaitaiStruct",
    "ZOLV message data structure depends on the object being read. \n"
    "    This spec defines the structure for a number of known ZOLV messages.\n"
    "    Some are defined in the document \"ZOLV Meter Command Reference, issue 2\n"
    "    zolv-meter-command-reference-2.pdf\". Most were obtained by reverse engineering the protocol.\n    ",
    message_members(),
};

// true because ZolvMessage defines enumerations, so Enum must be bound first.
void body(ModuleBody& m) {
    m.load_runtime(true);
    m.define(message_class);
    // Comes after define, because the Catalogue reads ZolvMessage from the globals; if building it
    // throws, the import fails.
    m.set_state(std::make_unique<Catalogue>(m.globals()));
}
}  // namespace

// Produces PyInit_zolv_message, whose exec slot runs body.
ZOLV_MODULE(zolv_message, body)
