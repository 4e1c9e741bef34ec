// The request for the three-phase intervals profile, 13 bytes:
//   0  profile_number  u1, ProfileNumber
//   1  start_time      u4be
//   5  end_time        u4be
//   9  trailing_fixed  4 raw bytes
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

// ProfileNumber has exactly three members: profile_0 is 0, profile_1 is 1 and reset is 255; the
// values 2 to 254 name no member.
const EnumMember profile_numbers[] = {{"profile_0", 0}, {"profile_1", 1}, {"reset", 255}};
const EnumDef profile_number{"ProfileNumber", profile_numbers};

// The request is 13 bytes. Unlike the profile-log codecs, start_time and end_time are big-endian.
// trailing_fixed is kept as four raw bytes, with no check on its contents.
const Struct intervals_request{
    "ZolvProfileThreePhaseIntervalsRequest", {}, Root::OwnWhenFalse,
    {
        enum_u1("profile_number", "ZolvProfileThreePhaseIntervalsRequest.ProfileNumber"),
        u4be("start_time"),
        u4be("end_time"),
        bytes("trailing_fixed", 4),
    },
};

// Listing &profile_number nests the enum in this class. That is what lets the field's path
// "ZolvProfileThreePhaseIntervalsRequest.ProfileNumber" resolve.
const ClassDef intervals_request_class{
    "ZolvProfileThreePhaseIntervalsRequest", "ReadWriteKaitaiStruct",
    "Define the request for three phase intervals profile.\n"
    "    \n"
    "    NOTE: the format byte should be set to 0x14 and this is handled in zolv_data.\n"
    "    \n"
    "    See zolv_data\n"
    "    ",
    {&profile_number, CodecMethods{&intervals_request}},
};

void body(ModuleBody& m) {
    m.load_runtime(true);
    m.define(intervals_request_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_three_phase_intervals_request, body)
