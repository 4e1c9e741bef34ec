// The one-line text form of the default request/response.
#include "zolv_core/module.hpp"
#include "zolv_core/objects.hpp"
#include "zolv_core/text.hpp"

namespace {
using namespace zolv;

// The record arrives as the first argument, not as self. Any object with object_id, read_write and
// payload can be printed, provided object_id and a present payload have hex(). For example,
// object_id b'\x0a\x0b\x0c' prints as 0a0b0c.
Ref pretty_print(const Call& c) {
    PyObject* rec = c[0];
    Text text;
    text.literal("ZolvDefaultRequestResponse(object_id=").value(call_method(getattr(rec, "object_id").get(), "hex"));
    text.literal(", read_write=").value(getattr(rec, "read_write"));
    text.literal(", payload=[");
    // Present means present: a payload of None fails on hex() like any other non-bytes.
    if (check(PyObject_HasAttrWithError(rec, intern("payload"))))
        text.value(call_method(getattr(rec, "payload").get(), "hex"));
    else
        text.literal("None");
    // The brackets are always written. A missing payload gives "payload=[None]" and an empty
    // payload gives "payload=[]".
    text.literal("])");
    return text.join();
}

// The class's __str__ is built from the name of the module-level pretty-print function defined
// below.
const FunctionDef str_def = delegating_str("zolv_default_request_response_pretty_print");

// The class subclasses the generated codec and adds only __str__; it gives no docstring.
const ClassDef request_response_class{
    "ZolvDefaultRequestResponse", "ZolvDefaultRequestResponseGenerated", nullptr, {&str_def}};

const FunctionDef pretty_print_def{
    "zolv_default_request_response_pretty_print", {"rec"}, 0, pretty_print, nullptr, nullptr,
    {{"rec", "ZolvDefaultRequestResponse"}, {"return", "str"}}};

void body(ModuleBody& m) {
    // Importing the generated class under an alias frees the public name
    // ZolvDefaultRequestResponse for the subclass defined next.
    m.import_names("generated.zolv_default_request_response", 1,
                   {{"ZolvDefaultRequestResponse", "ZolvDefaultRequestResponseGenerated"}});
    m.define(request_response_class);
    m.define(pretty_print_def);
}
}  // namespace

ZOLV_MODULE(zolv_default_request_response, body)
