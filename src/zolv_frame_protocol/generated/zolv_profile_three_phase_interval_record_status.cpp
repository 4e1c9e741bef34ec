// The package's own minimal version of the generated interval-record status codec.
//
// Layout, 2 bytes, bits most significant first; each flag a boolean:
//   byte 0  valid_data, power_fail, phase_1_voltage_failure, phase_2_voltage_failure,
//           phase_3_voltage_failure, security_access, md_reset, time_update
//   byte 1  log_reset, then reserved (7 bits, unsigned, kept for a byte-exact write)
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"

namespace {
using namespace zolv;
using namespace zolv::codec;

const Struct record_status{
    "ZolvProfileThreePhaseIntervalRecordStatus", {}, Root::OwnWhenFalse,
    {
        flag("valid_data"),
        flag("power_fail"),
        flag("phase_1_voltage_failure"),
        flag("phase_2_voltage_failure"),
        flag("phase_3_voltage_failure"),
        flag("security_access"),
        flag("md_reset"),
        flag("time_update"),
        flag("log_reset"),
        bits("reserved", 7),
    },
};

const ClassDef record_status_class{
    "ZolvProfileThreePhaseIntervalRecordStatus", "ReadWriteKaitaiStruct",
    "Status flags of a three-phase interval record. The package's own minimal version.\n    ",
    {CodecMethods{&record_status}},
};

void body(ModuleBody& m) {
    m.load_runtime(false);
    m.define(record_status_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_three_phase_interval_record_status, body)
