// The package's own minimal version of the generated log-1 record codec.
//
// Layout, 14 bytes (integers unsigned 32-bit little-endian):
//   0  timestamp  u4le, seconds (see zolv_frame_protocol.util)
//   4  status     2 bytes, ZolvProfileLogRecordStatus
//   6  import_a   u4le
//  10  import_b   u4le
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

const Struct log_1_record{
    "ZolvProfileLog1Record", {}, Root::OwnWhenFalse,
    {
        u4le("timestamp"),
        foreign_child("status", "zolv_profile_log_record_status.ZolvProfileLogRecordStatus"),
        u4le("import_a"),
        u4le("import_b"),
    },
};

const ClassDef log_1_record_class{
    "ZolvProfileLog1Record", "ReadWriteKaitaiStruct",
    "One record of a profile log type 1 response. The package's own minimal version.\n    ",
    {CodecMethods{&log_1_record}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.import_module("zolv_profile_log_record_status", 0, "zolv_frame_protocol.generated");
    m.define(log_1_record_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_log_1_record, body)
