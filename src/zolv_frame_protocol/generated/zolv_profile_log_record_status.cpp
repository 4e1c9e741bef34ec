// The two status bytes of a profile-log record: sixteen one-bit flags, most
// significant bit of the first byte first. The unused flags round-trip like the
// named ones.
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

const Struct record_status{
    "ZolvProfileLogRecordStatus", {}, Root::OwnWhenFalse,
    {
        flag("unused_4"), flag("unused_5"), flag("unused_6"), flag("unused_7"),
        flag("unused_8"), flag("unused_9"), flag("unused_10"), flag("reset"),
        flag("valid_data"), flag("power_fail"), flag("minor_time_error"), flag("major_time_error"),
        flag("comms_error"), flag("unused_1"), flag("unused_2"), flag("unused_3"),
    },
};

const ClassDef record_status_class{
    "ZolvProfileLogRecordStatus", "ReadWriteKaitaiStruct",
    "Profile log records have 2 bytes reserved for setting status flags.\n"
    "    This type defines the flags in the 2 bytes.\n    ",
    {CodecMethods{&record_status}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.define(record_status_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_log_record_status, body)
