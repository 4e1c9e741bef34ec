// The package's own minimal version of the generated log-1 response codec.
//
// Layout, 60 bytes: request_timestamp, u4be; then records, four log-1 records
// of 14 bytes each (generated.zolv_profile_log_1_record).
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

const Struct log_1_response{
    "ZolvProfileLog1Response", {}, Root::OwnWhenFalse,
    {
        u4be("request_timestamp"),
        foreign_child("records", "zolv_profile_log_1_record.ZolvProfileLog1Record").times(4),
    },
};

const ClassDef log_1_response_class{
    "ZolvProfileLog1Response", "ReadWriteKaitaiStruct",
    "Response to a profile log type 1 request. The package's own minimal version.\n    ",
    {CodecMethods{&log_1_response}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.import_module("zolv_profile_log_1_record", 0, "zolv_frame_protocol.generated");
    m.define(log_1_response_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_log_1_response, body)
