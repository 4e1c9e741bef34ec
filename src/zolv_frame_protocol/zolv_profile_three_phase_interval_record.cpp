// The one-line text form of a three-phase interval record: its channel values,
// then its status through the status text form.
#include "zolv_core/module.hpp"
#include "zolv_core/objects.hpp"
#include "zolv_core/text.hpp"

namespace {
using namespace zolv;

// ", ".join(str(v) for v in values): every value converted before the join.
Ref joined_values(PyObject* values) {
    Ref texts = Ref::steal(PyList_New(0));
    Ref it = Ref::steal(PyObject_GetIter(values));
    // PyIter_Next returns null both when the iterator is exhausted and when it fails, so the loop
    // end alone does not tell which happened.
    while (PyObject* next = PyIter_Next(it.get())) {
        // Stealing the new item reference releases each value at the end of its iteration.
        Ref value = Ref::steal(next);
        Ref text = Ref::steal(PyObject_Str(value.get()));
        check(PyList_Append(texts.get(), text.get()));
    }
    // A pending exception after the loop means iteration failed rather than ended, so it is raised
    // instead of joining a partial list.
    if (PyErr_Occurred()) throw PyError{};
    // An empty channel_data gives an empty list, and joining it gives an empty string, which
    // prints as "values=()".
    return Ref::steal(PyUnicode_Join(intern(", "), texts.get()));
}

Ref pretty_print(const Call& c) {
    // The record is the first positional argument, matching the rec parameter declared in
    // pretty_print_def.
    PyObject* rec = c[0];
    Ref values = joined_values(getattr(rec, "channel_data").get());
    // The status printer comes from the module globals at call time, so the status text has the
    // same form as that type's own str.
    Ref status_print = global(c, "zolv_profile_three_phase_interval_record_status_pretty_print");
    Ref status = getattr(rec, "status");
    Text text;
    // For example, channel_data (1, 2.5) gives "ZolvProfileThreePhaseIntervalRecord(values=(1,
    // 2.5), status=" followed by the status text.
    text.literal("ZolvProfileThreePhaseIntervalRecord(values=(").value(values);
    text.literal("), status=").value(call(status_print.get(), {status.get()}));
    text.literal(")");
    return text.join();
}

const FunctionDef str_def = delegating_str("zolv_profile_three_phase_interval_record_pretty_print");

const ClassDef record_class{"ZolvProfileThreePhaseIntervalRecord", "ZolvProfileThreePhaseIntervalRecordGenerated",
                            nullptr, {&str_def}};

const FunctionDef pretty_print_def{
    "zolv_profile_three_phase_interval_record_pretty_print", {"rec"}, 0, pretty_print, nullptr, nullptr,
    {{"rec", "ZolvProfileThreePhaseIntervalRecordGenerated"}, {"return", "str"}}};

void body(ModuleBody& m) {
    m.import_names("generated.zolv_profile_three_phase_interval_record", 1,
                   {{"ZolvProfileThreePhaseIntervalRecord", "ZolvProfileThreePhaseIntervalRecordGenerated"}});
    // This import binds the status printer that pretty_print fetches by name.
    m.import_names("zolv_profile_three_phase_interval_record_status", 1,
                   {"zolv_profile_three_phase_interval_record_status_pretty_print"});
    m.define(record_class);
    m.define(pretty_print_def);
}
}  // namespace

ZOLV_MODULE(zolv_profile_three_phase_interval_record, body)
