// The package's own minimal version of the generated three-phase interval-record codec.
//
// Layout, 2 + 4 * num_channel_data bytes:
//   0  status        2 bytes, an interval-record status
//   2  channel_data  num_channel_data unsigned 32-bit values, little-endian
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

Ref channel_count(const Call& c) { return attr(c, "num_channel_data"); }

const Struct interval_record{
    "ZolvProfileThreePhaseIntervalRecord", {"num_channel_data"}, Root::OwnWhenFalse,
    {
        foreign_child("status",
                      "zolv_profile_three_phase_interval_record_status.ZolvProfileThreePhaseIntervalRecordStatus"),
        u4le("channel_data").times(channel_count),
    },
};

const ClassDef interval_record_class{
    "ZolvProfileThreePhaseIntervalRecord", "ReadWriteKaitaiStruct",
    "One interval of a three-phase interval block: status and one value per channel.\n"
    "    The package's own minimal version.\n    ",
    {CodecMethods{&interval_record}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.import_module("zolv_profile_three_phase_interval_record_status", 0, "zolv_frame_protocol.generated");
    m.define(interval_record_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_three_phase_interval_record, body)
