// The one-line text form of a profile-log request, with its timestamp shown as
// a date and time.
#include "zolv_core/module.hpp"
#include "zolv_core/objects.hpp"
#include "zolv_core/text.hpp"

namespace {
using namespace zolv;

// The timestamp attribute is passed through the module-level converter, so the text shows the
// converter's result and not the raw seconds.
Ref request_str(const Call& c) {
    // The converter is looked up in the module globals on each call, so it must have been bound by
    // the import in body before __str__ runs.
    Ref convert = global(c, "zolv_epoch_seconds_to_datetime");
    Ref seconds = getattr(c.self(), "timestamp");
    Text text;
    text.literal("ZolvProfileLogRequest(timestamp=").value(call(convert.get(), {seconds.get()}));
    text.literal(", )");
    return text.join();
}

const FunctionDef str_def{"__str__", {"self"}, 0, request_str, nullptr, nullptr, {{"return", "str"}}};

const ClassDef request_class{"ZolvProfileLogRequest", "ZolvProfileLogRequestGenerated", nullptr, {&str_def}};

void body(ModuleBody& m) {
    m.import_names("util", 1, {"zolv_epoch_seconds_to_datetime"});
    // Importing the generated class under the Generated alias leaves the public name free for the
    // class defined next.
    m.import_names("generated.zolv_profile_log_request", 1, {{"ZolvProfileLogRequest", "ZolvProfileLogRequestGenerated"}});
    m.define(request_class);
}
}  // namespace

ZOLV_MODULE(zolv_profile_log_request, body)
