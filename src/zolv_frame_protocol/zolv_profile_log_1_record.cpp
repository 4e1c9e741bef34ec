// Log-1 records with a date-and-time view of their timestamp and a one-line
// text form. The text function takes any object with the attributes it prints.
#include "zolv_core/module.hpp"
#include "zolv_core/objects.hpp"
#include "zolv_core/text.hpp"

namespace {
using namespace zolv;

// The conversion function is looked up before the timestamp is read, at every call.
Ref timestamp_datetime(const Call& c) {
    Ref convert = global(c, "zolv_epoch_seconds_to_datetime");
    Ref seconds = getattr(c.self(), "timestamp");
    return call(convert.get(), {seconds.get()});
}

Ref pretty_print(const Call& c) {
    PyObject* rec = c[0];
    Text text;
    text.literal("ZolvProfileLog1Record(timestamp=").value(getattr(rec, "timestamp_datetime"));
    text.literal(", import_a=").value(getattr(rec, "import_a"));
    text.literal(", import_b=").value(getattr(rec, "import_b"));
    Ref status_text = global(c, "zolv_profile_log_record_status_pretty_print");
    Ref status = getattr(rec, "status");
    text.literal(", status=").value(call(status_text.get(), {status.get()}));
    text.literal(")");
    return text.join();
}

const PropertyDef timestamp_datetime_def{
    {"timestamp_datetime", {"self"}, 0, timestamp_datetime, nullptr, nullptr, {{"return", "datetime"}}}};
const FunctionDef str_def = delegating_str("zolv_profile_log_1_record_pretty_print");

const ClassDef record_class{
    "ZolvProfileLog1Record", "ZolvProfileLog1RecordGenerated", nullptr, {&timestamp_datetime_def, &str_def}};

const FunctionDef pretty_print_def{
    "zolv_profile_log_1_record_pretty_print", {"rec"}, 0, pretty_print, nullptr, nullptr,
    {{"rec", "ZolvProfileLog1Record"}, {"return", "str"}}};

void body(ModuleBody& m) {
    m.import_names("datetime", 0, {"datetime"});
    m.import_names("util", 1, {"zolv_epoch_seconds_to_datetime"});
    m.import_names("generated.zolv_profile_log_1_record", 1, {{"ZolvProfileLog1Record", "ZolvProfileLog1RecordGenerated"}});
    m.import_names("zolv_profile_log_record_status", 1, {"zolv_profile_log_record_status_pretty_print"});
    m.define(record_class);
    m.define(pretty_print_def);
}
}  // namespace

ZOLV_MODULE(zolv_profile_log_1_record, body)
