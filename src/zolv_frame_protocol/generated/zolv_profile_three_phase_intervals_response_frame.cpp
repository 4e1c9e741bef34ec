// One frame of a three-phase interval answer; the format byte belongs to the data record.
//
// Layout, len_data bytes, bits most significant first:
//   byte 0  block_is_last_flag (1 bit), block_number (7 bits)
//   byte 1  frame_is_last_flag (1 bit), frame_number (7 bits)
//   2       frame_data, len_data - 2 raw bytes
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

// len_data counts the two numbering bytes.
Ref frame_data_size(const Call& c) { return attr_minus(c, "len_data", 2); }

const Struct response_frame{
    "ZolvProfileThreePhaseIntervalsResponseFrame", {"len_data"}, Root::OwnWhenFalse,
    {
        flag("block_is_last_flag"),
        bits("block_number", 7),
        flag("frame_is_last_flag"),
        bits("frame_number", 7),
        bytes("frame_data", frame_data_size),
    },
};

const ClassDef response_frame_class{
    "ZolvProfileThreePhaseIntervalsResponseFrame", "ReadWriteKaitaiStruct",
    "Three phase intervals are requested from meters by a profile request.\n"
    "    Responses are returned over a number of frames (messages).\n"
    "    This file defines the shape of one of those frames and it will be\n"
    "    concatenated with others to make up a single block.\n"
    "    We don't include the format byte here as it is in the zolv_data record.\n"
    "    ",
    {CodecMethods{&response_frame}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.define(response_frame_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_three_phase_intervals_response_frame, body)
