// The profile-log-1 response with its own reader, which builds every record
// from the text-form record class, its one-line text form, and the decode
// function that reads a response from a byte string.
#include "zolv_core/codec.hpp"
#include "zolv_core/module.hpp"
#include "zolv_core/text.hpp"

namespace {
using namespace zolv;

// Four records of 14 bytes after the 4-byte timestamp make the 60-byte response of the generated
// layout.
constexpr int record_count = 4;

// Every name is looked up when used, so that a rebound module global takes effect.
Ref response_read(const Call& c) {
    PyObject* self = c.self();
    codec::read_field(c, codec::u4be("request_timestamp"));
    // A fresh empty list replaces any records from an earlier _read, so reading twice does not
    // give eight records.
    Ref records = Ref::steal(PyList_New(0));
    setattr(self, "records", records.get());
    for (int i = 0; i < record_count; ++i) {
        // The text-form subclass is looked up on every iteration, not the generated record class.
        // It is built on the response's own _io, so each record reads the next 14 bytes: record i
        // starts at 4 + 14·i.
        Ref record_class = global(c, "ZolvProfileLog1Record");
        Ref io = getattr(self, "_io");
        Ref t_records = call(record_class.get(), {io.get()});
        call_method(t_records.get(), "_read");
        codec::append_to(c, "records", t_records.get());
    }
    return none();
}

Ref response_str(const Call& c) {
    Ref records = getattr(c.self(), "records");
    Ref iter = Ref::steal(PyObject_GetIter(records.get()));
    Ref texts = Ref::steal(PyList_New(0));
    // PyIter_Next returns NULL both at the end and on error. The check after the loop tells these
    // two cases apart.
    while (PyObject* next = PyIter_Next(iter.get())) {
        Ref record = Ref::steal(next);
        Ref print = global(c, "zolv_profile_log_1_record_pretty_print");
        check(PyList_Append(texts.get(), call(print.get(), {record.get()}).get()));
    }
    if (PyErr_Occurred()) throw PyError{};
    // Records are joined with ", ". An empty list gives "ZolvProfileLog1Response(records=)".
    Ref joined = Ref::steal(PyUnicode_Join(intern(", "), texts.get()));
    Text text;
    text.literal("ZolvProfileLog1Response(records=").value(joined).literal(")");
    return text.join();
}

Ref decode(const Call& c) {
    PyObject* profile_log = c[0];
    // Only an exact bytes object is accepted; bytearray and subclasses of bytes raise TypeError.
    if (!PyBytes_CheckExact(profile_log)) {
        PyErr_Format(PyExc_TypeError, "Argument '%.200s' has incorrect type (expected %.200s, got %.200s)",
                     "profile_log", "bytes", Py_TYPE(profile_log)->tp_name);
        throw PyError{};
    }
    Ref response_class = global(c, "ZolvProfileLog1Response");
    Ref kaitai_stream = global(c, "KaitaiStream");
    Ref bytes_io = global(c, "BytesIO");
    Ref buffer = call(bytes_io.get(), {profile_log});
    Ref io = call(kaitai_stream.get(), {buffer.get()});
    // Input shorter than 60 bytes fails inside _read. Bytes past 60 are never read.
    Ref response = call(response_class.get(), {io.get()});
    call_method(response.get(), "_read");
    return response;
}

// These two definitions replace the generated class's _read and __str__.
const FunctionDef read_def{"_read", {"self"}, 0, response_read, nullptr, nullptr, {{"return", "None"}}};
const FunctionDef str_def{"__str__", {"self"}, 0, response_str, nullptr, nullptr, {{"return", "str"}}};

const ClassDef response_class{
    "ZolvProfileLog1Response", "ZolvProfileLog1ResponseGenerated", nullptr, {&read_def, &str_def}};

const FunctionDef decode_def{
    "zolv_decode_profile_log_1_response", {"profile_log"}, 0, decode, nullptr, nullptr,
    {{"profile_log", "bytes"}, {"return", "ZolvProfileLog1Response"}}};

void body(ModuleBody& m) {
    m.import_names("generated.zolv_profile_log_1_response", 1,
                   {{"ZolvProfileLog1Response", "ZolvProfileLog1ResponseGenerated"}});
    m.import_names("zolv_profile_log_1_record", 1,
                   {"ZolvProfileLog1Record", "zolv_profile_log_1_record_pretty_print"});
    m.import_names("vendor.kaitaistruct", 1, {"BytesIO", "KaitaiStream"});
    m.define(response_class);
    m.define(decode_def);
}
}  // namespace

ZOLV_MODULE(zolv_profile_log_1_response, body)
