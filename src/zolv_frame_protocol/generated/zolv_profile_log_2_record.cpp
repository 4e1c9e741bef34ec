// One half-hourly record of a profile-log type-2 response: 22 bytes, or 34 for
// a twin-element meter. The twin-element fields follow the parameter's truth at
// the moment of each call, so a changed parameter changes what is written.
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

Ref twin_element(const Call& c) { return attr(c, "is_twin_element"); }

const Struct log_2_record{
    "ZolvProfileLog2Record", {"is_twin_element"}, Root::OwnWhenFalse,
    {
        u4le("timestamp"),
        foreign_child("status", "zolv_profile_log_record_status.ZolvProfileLogRecordStatus"),
        u4le("active_export_a"),
        u4le("reactive_import_a"),
        u4le("reactive_export_a"),
        u4le("voltage"),
        u4le("active_export_b").only_if(twin_element),
        u4le("reactive_import_b").only_if(twin_element),
        u4le("reactive_export_b").only_if(twin_element),
    },
};

const ClassDef log_2_record_class{
    "ZolvProfileLog2Record", "ReadWriteKaitaiStruct",
    "Profile logs are a special type of message in the ZOLV. The response for\n    "
    "a profile log type 2 request can take one of 2 forms depending on if the\n    "
    "meter is twin element or not. Both will return 80 bytes however:\n    "
    "single elements return 3 x 22 byte records for 3 x half hourly periods\n    "
    "twin elements return 2 x 34 byte records for 2 x half hourly periods\n    ",
    {CodecMethods{&log_2_record}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.import_module("zolv_profile_log_record_status", 0, "zolv_frame_protocol.generated");
    m.define(log_2_record_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_log_2_record, body)
