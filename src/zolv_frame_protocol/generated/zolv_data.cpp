// The package's own minimal version of the generated data-record codec.
//
// Layout (len_data bytes): format, one unsigned byte; then body, a default
// request/response of len_data - 1 bytes, whatever the format. The real data
// record chooses the body's layout by the format byte; this one knows only the
// default layout.
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

Ref body_length(const Call& c) { return attr_minus(c, "len_data", 1); }

const Struct data_record{
    "ZolvData", {"len_data"}, Root::OwnWhenFalse,
    {
        u1("format"),
        foreign_child("body", "zolv_default_request_response.ZolvDefaultRequestResponse",
                      {"len_data", body_length}),
    },
};

const ClassDef data_class{
    "ZolvData", "ReadWriteKaitaiStruct",
    "Data record of a frame: format byte and body. The package's own minimal version.\n    ",
    {CodecMethods{&data_record}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.import_module("zolv_default_request_response", 0, "zolv_frame_protocol.generated");
    m.define(data_class);
}
}  // namespace

ZOLV_MODULE(zolv_data, body)
