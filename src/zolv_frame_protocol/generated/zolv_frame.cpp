// The package's own minimal version of the generated frame codec.
//
// Layout, frame_length bytes in all (integers unsigned, little-endian):
//   0  seq_num                  u1
//   1  frame_length             u2le, the whole frame, CRC included; at least 13
//   3  source_device_type       1 byte
//   4  source_address           2 bytes
//   6  destination_device_type  1 byte
//   7  destination_address      2 bytes
//   9  control                  u1
//  10  ack_nak_code             u1, AckNakCode
//  11  data                     frame_length - 13 bytes, a data record read within them
//  end crc16                    2 bytes, CRC-16/CCITT-FALSE of all bytes before it,
//                               high byte first; carried, not verified
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

constexpr int header_and_crc = 13;

Ref data_length(const Call& c) { return attr_minus(c, "frame_length", header_and_crc); }

const EnumMember ack_nak_codes[] = {{"none", 0x00}, {"ack", 0x06}, {"nak", 0x15}};
const EnumDef ack_nak_code{"AckNakCode", ack_nak_codes};

const Struct frame{
    "ZolvFrame", {}, Root::OwnWhenFalse,
    {
        u1("seq_num"),
        u2le("frame_length").at_least(header_and_crc, "/seq/1"),
        bytes("source_device_type", 1),
        bytes("source_address", 2),
        bytes("destination_device_type", 1),
        bytes("destination_address", 2),
        u1("control"),
        enum_u1("ack_nak_code", "ZolvFrame.AckNakCode"),
        foreign_child("data", "zolv_data.ZolvData", {"len_data", data_length}).within(data_length),
        bytes("crc16", 2),
    },
};

const ClassDef frame_class{
    "ZolvFrame", "ReadWriteKaitaiStruct",
    "ZOLV protocol frame. The package's own minimal version.\n    ",
    {&ack_nak_code, CodecMethods{&frame}},
};

void body(ModuleBody& m) {
    m.load_runtime(true);
    m.import_module("zolv_data", 0, "zolv_frame_protocol.generated");
    m.define(frame_class);
}
}  // namespace

ZOLV_MODULE(zolv_frame, body)
