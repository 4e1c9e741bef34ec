// The event-log response: 64 bytes (integers unsigned, little-endian).
//
//   0  object_id   3 bytes, raw
//   3  read_write  u1, ReadWriteFlags
//   4  events      10 entries of 6 bytes:
//                    0  timestamp  u4le
//                    4  event_id   u1, EventIdType
//                    5  event_set  u1
//
// Kind codes without a member read as plain integers and are written back as
// they are (the engine writes an exact int unchanged, a member as its value).
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

// EventIdType's members, name to code. Codes 0, 12 to 14, 45 to 60, 79, 82, 100 to 103 and
// everything above 105 have no member in this table.
const EnumMember event_ids[] = {
    {"bm_over_current", 1},
    {"bm_faulty_contactor", 2},
    {"bm_reverse_energy_detect", 3},
    {"bm_terminal_cover_removed", 4},
    {"bm_watchdog_reset", 5},
    {"bm_nv_write_exceeded", 6},
    {"bm_metrology_error", 7},
    {"bm_memory_error", 8},
    {"bm_module_removed", 9},
    {"bm_magnetic_fraud", 10},
    {"bm_non_legal_time", 11},
    {"bm_spad_1_write", 15},
    {"bm_spad_2_write", 16},
    {"dsp_error", 17},
    {"bm_comms_error", 18},
    {"gw_comms_error", 19},
    {"pf_tag_1_error", 20},
    {"pf_tag_2_error", 21},
    {"spare_0020", 22},
    {"spare_0040", 23},
    {"spare_0080", 24},
    {"non_legal_time", 25},
    {"memory_type", 26},
    {"memory_error", 27},
    {"watchdog_reset", 28},
    {"sw_image_wdog", 29},
    {"sw_image_hes_previous", 30},
    {"sw_image_applied", 31},
    {"sw_image_bad", 32},
    {"event_power_up", 33},
    {"event_power_dn", 34},
    {"event_image_received", 35},
    {"event_log_reset_id", 36},
    {"event_image_error", 37},
    {"daily_log_snapshot", 38},
    {"billing_log_snapshot", 39},
    {"do_bind_command", 40},
    {"do_unbind_command", 41},
    {"new_image_applied", 42},
    {"watchdog_image_applied", 43},
    {"previous_image_applied", 44},
    {"hes_msg_pending", 61},
    {"sm_comms_error", 62},
    {"wan_comms_error", 63},
    {"han_comms_error_gas", 64},
    {"han_comms_error_ihu", 65},
    {"han_api_not_responding", 66},
    {"spare_0040_2", 67},
    {"spare_0080_2", 68},
    {"non_legal_time_2", 69},
    {"memory_type_2", 70},
    {"memory_error_2", 71},
    {"watchdog_reset_2", 72},
    {"sw_image_wdog_2", 73},
    {"sw_image_hes_previous_2", 74},
    {"sw_image_applied_2", 75},
    {"sw_image_bad_2", 76},
    {"event_image_received_2", 77},
    {"event_log_reset_id_2", 78},
    {"han_device_joined", 80},
    {"han_device_left", 81},
    {"invalid_wan_message", 83},
    {"event_power_up_2", 84},
    {"event_power_down", 85},
    {"last_gasp_sent_to_hes", 86},
    {"alarm_sent_to_hes", 87},
    {"event_image_error_2", 88},
    {"gw_do_unbind_command", 89},
    {"gw_do_bind_command", 90},
    {"gw_new_image_applied", 91},
    {"gw_watchdog_image_applied", 92},
    {"gw_previous_image_applied", 93},
    {"gsm_reset_no_connection", 94},
    {"status_word_reset", 95},
    {"zigbee_get_sw_ver_err", 96},
    {"zigbee_send_mac_link_err", 97},
    {"zigbee_shutodwn_err", 98},
    {"zigbee_active_image_err", 99},
    {"listening_socket_aborted", 104},
    {"auto_roaming_disable", 105},
};
// The name must match the last piece of the path "ZolvEventLogResponse.EventIdType" that
// event_id's enum_u1 gives, so renaming one means renaming the other.
const EnumDef event_id_type{"EventIdType", event_ids};

// Only 0 and 1 have members; any other read_write byte has none.
const EnumMember read_write_members[] = {{"read", 0}, {"write", 1}};
const EnumDef read_write_flags{"ReadWriteFlags", read_write_members};

// EventRec keeps the root it is handed (Root::AsGiven), while the response itself uses
// OwnWhenFalse; its three fields take 4 + 1 + 1 = 6 bytes.
const Struct event{
    "ZolvEventLogResponse.EventRec", {}, Root::AsGiven,
    {
        u4le("timestamp"),
        enum_u1("event_id", "ZolvEventLogResponse.EventIdType"),
        u1("event_set"),
    },
};

// No docstring. Listed among the response's members, it becomes the nested class
// ZolvEventLogResponse.EventRec that the events field's path names.
const ClassDef event_class{"EventRec", "ReadWriteKaitaiStruct", nullptr, {CodecMethods{&event}}};

// times(10) reads the events as ten EventRec records in a row: 10 × 6 = 60 bytes after the 3-byte
// object_id and the read_write byte.
const Struct response{
    "ZolvEventLogResponse", {}, Root::OwnWhenFalse,
    {
        bytes("object_id", 3),
        enum_u1("read_write", "ZolvEventLogResponse.ReadWriteFlags"),
        child("events", "ZolvEventLogResponse.EventRec").times(10),
    },
};

// Members go in this order: both enumerations, then the codec methods, then EventRec.
const ClassDef response_class{
    "ZolvEventLogResponse", "ReadWriteKaitaiStruct",
    "Event log response - 10 event entries.\n    ",
    {&event_id_type, &read_write_flags, CodecMethods{&response}, &event_class},
};

// true because the response defines enumerations, so Enum must be bound before define builds them.
void body(ModuleBody& m) {
    m.load_runtime(true);
    m.define(response_class);
}
}  // namespace

// Produces PyInit_zolv_event_log_response, whose single exec slot runs body.
ZOLV_MODULE(zolv_event_log_response, body)
