// One three-phase interval response block: the data of several response frames
// joined, a block header and then as many interval records as len_data holds.
//
// Layout, with n = block_header.num_channel_ids:
//   0                       block_header   6 + 3 * n bytes
//   6 + 3n + (2 + 4n) * k   intervals[k]   2 + 4 * n bytes, for k below the count
// The count is (len_data - 6 - 3n) // (2 + 4n); what is left after the last
// whole record is neither read nor written.
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

Ref channel_count(const Call& c) { return getattr(attr(c, "block_header").get(), "num_channel_ids"); }

// (self.len_data - 6 - n * 3) // (2 + n * 4), evaluated in that order, n read
// where it appears. A count that is not an integer fails where the list is read.
Ref interval_count(const Call& c) {
    Ref len = attr(c, "len_data");
    Ref after_fixed = Ref::steal(PyNumber_Subtract(len.get(), integer(6).get()));
    Ref ids_size = Ref::steal(PyNumber_Multiply(channel_count(c).get(), integer(3).get()));
    Ref records_size = Ref::steal(PyNumber_Subtract(after_fixed.get(), ids_size.get()));
    Ref values_size = Ref::steal(PyNumber_Multiply(channel_count(c).get(), integer(4).get()));
    Ref record_size = Ref::steal(PyNumber_Add(integer(2).get(), values_size.get()));
    return Ref::steal(PyNumber_FloorDivide(records_size.get(), record_size.get()));
}

const Struct response_block{
    "ZolvProfileThreePhaseIntervalsResponseBlock", {"len_data"}, Root::OwnWhenFalse,
    {
        foreign_child("block_header",
                      "zolv_profile_three_phase_intervals_block_header.ZolvProfileThreePhaseIntervalsBlockHeader"),
        foreign_child("intervals", "zolv_profile_three_phase_interval_record.ZolvProfileThreePhaseIntervalRecord",
                      {"num_channel_data", channel_count})
            .times(interval_count),
    },
};

const ClassDef response_block_class{
    "ZolvProfileThreePhaseIntervalsResponseBlock", "ReadWriteKaitaiStruct",
    "Three phase intervals are requested from meters by a profile request.\n"
    "    Responses are returned over a number of frames (messages).\n"
    "    A block is made up of the data portion of multiple frames concatenated \n"
    "    together plus a block header.\n"
    "    This file defines the shape of a block.\n"
    "    ",
    {CodecMethods{&response_block}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.import_module("zolv_profile_three_phase_interval_record", 0, "zolv_frame_protocol.generated");
    m.import_module("zolv_profile_three_phase_intervals_block_header", 0, "zolv_frame_protocol.generated");
    m.define(response_block_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_three_phase_intervals_response_block, body)
