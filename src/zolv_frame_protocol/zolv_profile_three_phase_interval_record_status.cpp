// The one-line text form of a three-phase interval record's status.
#include "zolv_core/module.hpp"
#include "zolv_core/objects.hpp"
#include "zolv_core/text.hpp"

namespace {
using namespace zolv;

// The flags in printed order; the first label opens the text.
constexpr const char* flags[][2] = {
    {"valid_data", "ZolvProfileThreePhaseIntervalRecordStatus(valid_data="},
    {"power_fail", ", power_fail="},
    {"phase_1_voltage_failure", ", phase_1_voltage_failure="},
    {"phase_2_voltage_failure", ", phase_2_voltage_failure="},
    {"phase_3_voltage_failure", ", phase_3_voltage_failure="},
    {"security_access", ", security_access="},
    {"md_reset", ", md_reset="},
    {"time_update", ", time_update="},
    {"log_reset", ", log_reset="},
};

Ref pretty_print(const Call& c) {
    PyObject* rec = c[0];
    Text text;
    // Each row writes its label and then that attribute's value, so row order is print order; a
    // new flag needs a row whose label starts with ", ".
    for (const auto& [name, label] : flags) text.literal(label).value(getattr(rec, name));
    // With all nine flags, the text ends as "..., log_reset=False, )" when log_reset is False.
    text.literal(", )");
    return text.join();
}

// The name given here is the same name that pretty_print_def registers, so both refer to one
// function.
const FunctionDef str_def = delegating_str("zolv_profile_three_phase_interval_record_status_pretty_print");

const ClassDef status_class{"ZolvProfileThreePhaseIntervalRecordStatus",
                            "ZolvProfileThreePhaseIntervalRecordStatusGenerated", nullptr, {&str_def}};

const FunctionDef pretty_print_def{
    "zolv_profile_three_phase_interval_record_status_pretty_print", {"rec"}, 0, pretty_print, nullptr, nullptr,
    {{"rec", "ZolvProfileThreePhaseIntervalRecordStatusGenerated"}, {"return", "str"}}};

// The generated status class is bound under its Generated alias, leaving the public name for
// status_class and matching the rec annotation.
void body(ModuleBody& m) {
    m.import_names("generated.zolv_profile_three_phase_interval_record_status", 1,
                   {{"ZolvProfileThreePhaseIntervalRecordStatus", "ZolvProfileThreePhaseIntervalRecordStatusGenerated"}});
    m.define(status_class);
    m.define(pretty_print_def);
}
}  // namespace

ZOLV_MODULE(zolv_profile_three_phase_interval_record_status, body)
