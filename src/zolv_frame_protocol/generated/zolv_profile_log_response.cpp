// The profile-log response: a little-endian timestamp and, when the caller's
// len_data is above 5, an 80-byte payload kept as raw bytes.
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

constexpr int payload_size = 80;

Ref has_payload(const Call& c) { return attr_above(c, "len_data", 5); }

const Struct log_response{
    "ZolvProfileLogResponse", {"len_data"}, Root::OwnWhenFalse,
    {
        u4le("timestamp"),
        bytes("payload", payload_size).only_if(has_payload),
    },
};

const ClassDef log_response_class{
    "ZolvProfileLogResponse", "ReadWriteKaitaiStruct",
    "Profile log response for profile logs 1 and 2.",
    {CodecMethods{&log_response}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.define(log_response_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_log_response, body)
