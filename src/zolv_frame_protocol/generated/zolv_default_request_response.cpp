// The package's own minimal version of the default request/response codec.
//
// Layout (len_data bytes): object_id, 3 raw bytes; read_write, one unsigned
// byte; then, when len_data is above 4, payload: the remaining len_data - 4 bytes.
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

Ref has_payload(const Call& c) { return attr_above(c, "len_data", 4); }
Ref payload_size(const Call& c) { return attr_minus(c, "len_data", 4); }

const Struct request_response{
    "ZolvDefaultRequestResponse", {"len_data"}, Root::OwnWhenFalse,
    {
        bytes("object_id", 3),
        u1("read_write"),
        bytes("payload", payload_size).only_if(has_payload),
    },
};

const ClassDef request_response_class{
    "ZolvDefaultRequestResponse", "ReadWriteKaitaiStruct",
    "Default request/response: object identifier, read/write byte and optional payload.\n"
    "    The package's own minimal version.\n    ",
    {CodecMethods{&request_response}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.define(request_response_class);
}
}  // namespace

ZOLV_MODULE(zolv_default_request_response, body)
