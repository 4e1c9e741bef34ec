// The response to a profile-log type-2 request: a big-endian request timestamp,
// then three single-element or two twin-element log-2 records, each handed the
// response's own is_twin_element.
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

Ref twin_element(const Call& c) { return attr(c, "is_twin_element"); }

Ref record_count(const Call& c) {
    Ref twin = twin_element(c);
    return integer(truth(twin.get()) ? 2 : 3);
}

const Struct log_2_response{
    "ZolvProfileLog2Response", {"is_twin_element"}, Root::OwnWhenFalse,
    {
        u4be("request_timestamp"),
        foreign_child("records", "zolv_profile_log_2_record.ZolvProfileLog2Record",
                      {"is_twin_element", twin_element})
            .times(record_count),
    },
};

const ClassDef log_2_response_class{
    "ZolvProfileLog2Response", "ReadWriteKaitaiStruct",
    "Profile logs are a special type of message in the ZOLV. The response for\n    "
    "a profile log type 2 request is a fixed 80 bytes that contains 3 x 22 byte\n    "
    "records. This file defines that 80 byte record.\n    ",
    {CodecMethods{&log_2_response}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.import_module("zolv_profile_log_2_record", 0, "zolv_frame_protocol.generated");
    m.define(log_2_response_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_log_2_response, body)
