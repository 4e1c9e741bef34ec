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

// len(self.channel_ids[i])
Py_ssize_t channel_id_length(const Call& c, Py_ssize_t i) {
    return length(item(attr(c, "channel_ids").get(), i).get());
}

// The count test of the table, then the width of each identifier, which the
// table's repeated byte field does not test.
Ref header_check(const Call& c) {
    for (const Field& f : static_cast<const Struct*>(c.data)->fields) check_field(c, f);
    Py_ssize_t n = length(attr(c, "channel_ids").get());
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (channel_id_length(c, i) != channel_id_size) {
            Ref found = integer(channel_id_length(c, i));
            consistency_error(c, "channel_ids", found.get(), integer(channel_id_size).get());
        }
    }
    return none();
}

const Struct block_header{
    "ZolvProfileThreePhaseIntervalsBlockHeader", {}, Root::OwnWhenFalse,
    {
        u4le("block_start_time"),
        u1("interval_duration"),
        u1("num_channel_ids"),
        bytes("channel_ids", channel_id_size).times(channel_id_count),
    },
    nullptr, nullptr, nullptr, header_check,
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
