// The package's own minimal version of the generated profile-log request codec.
//
// Layout, 7 bytes: object_id, 3 raw bytes; timestamp, u4le, the seconds
// (see zolv_frame_protocol.util) from which the log is asked for.
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

const Struct log_request{
    "ZolvProfileLogRequest", {}, Root::OwnWhenFalse,
    {
        bytes("object_id", 3),
        u4le("timestamp"),
    },
};

const ClassDef log_request_class{
    "ZolvProfileLogRequest", "ReadWriteKaitaiStruct",
    "Profile log request: object identifier and start timestamp. The package's own minimal version.\n    ",
    {CodecMethods{&log_request}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.define(log_request_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_log_request, body)
