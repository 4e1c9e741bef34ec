// The event-log request (data-record format 0x05): 4 bytes.
//
//   0  object_id  3 bytes, raw
//   3  log_idx    u1, index of a range of log entries (0 to 9; not tested)
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

const Struct request{
    "ZolvEventLogRequest", {}, Root::OwnWhenFalse,
    {
        bytes("object_id", 3),
        u1("log_idx"),
    },
};

const ClassDef request_class{
    "ZolvEventLogRequest", "ReadWriteKaitaiStruct",
    "Event log format (format 0x05). Like default except the read_write field\n"
    "    becomes an index from 0 - 9 to ranges of log entries. When building the\n"
    "    wrapping ZolvData be sure to set format and read_write properly.\n    ",
    {CodecMethods{&request}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.define(request_class);
}
}  // namespace

ZOLV_MODULE(zolv_event_log_request, body)
