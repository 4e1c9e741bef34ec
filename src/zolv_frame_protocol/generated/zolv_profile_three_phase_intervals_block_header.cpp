// The header that opens every three-phase interval response block.
//
// Layout, 6 + 3 * n bytes:
//   0      block_start_time  u4le
//   4      interval_duration u1
//   5      num_channel_ids   u1, n
//   6 + 3i channel_ids[i]    3 raw bytes
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

constexpr int channel_id_size = 3;

Ref channel_id_count(const Call& c) { return attr(c, "num_channel_ids"); }

const Struct block_header{
    "ZolvProfileThreePhaseIntervalsBlockHeader", {}, Root::OwnWhenFalse,
    {
        u4le("block_start_time"),
        u1("interval_duration"),
        u1("num_channel_ids"),
        bytes("channel_ids", channel_id_size).times(channel_id_count),
    },
};

const ClassDef block_header_class{
    "ZolvProfileThreePhaseIntervalsBlockHeader", "ReadWriteKaitaiStruct",
    "Three phase profile interval logs are a special type of message in the ZOLV.\n"
    "    Each response is a frame that is part of a block and each block has a header.\n"
    "    The shape of the block header is defined here.\n"
    "    ",
    {CodecMethods{&block_header}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.define(block_header_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_three_phase_intervals_block_header, body)
