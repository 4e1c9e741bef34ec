// The one-line text form of a protocol frame: ZolvFrame, a subclass of the
// generated frame codec that adds only __str__.
#include "zolv_core/module.hpp"
#include "zolv_core/objects.hpp"
#include "zolv_core/text.hpp"

namespace {
using namespace zolv;

// obj.<name>.hex()
Ref hex_of(PyObject* obj, const char* name) { return call_method(getattr(obj, name).get(), "hex"); }

Ref frame_str(const Call& c) {
    PyObject* frame = c.self();
    Text text;
    text.literal("ZolvFrame(seq=").value(getattr(frame, "seq_num"));
    // A code without a member is the plain integer the read left; it prints as that number.
    Ref ack_nak_code = getattr(frame, "ack_nak_code");
    text.literal(", ack_nak_code=")
        .value(PyLong_CheckExact(ack_nak_code.get()) ? std::move(ack_nak_code) : getattr(ack_nak_code.get(), "name"));
    text.literal(", len=").value(getattr(frame, "frame_length"));
    text.literal(", src=").value(hex_of(frame, "source_device_type"));
    text.literal(":").value(hex_of(frame, "source_address"));
    text.literal(", dst=").value(hex_of(frame, "destination_device_type"));
    text.literal(":").value(hex_of(frame, "destination_address"));
    text.literal(", control=").value(getattr(frame, "control"));
    // ZolvData's text form, looked up anew on every call, applied to whatever `data` holds.
    Ref data_str = getattr(global(c, "ZolvData").get(), "__str__");
    Ref data = getattr(frame, "data");
    text.literal(", data=[").value(call(data_str.get(), {data.get()}));
    text.literal("], crc=").value(hex_of(frame, "crc16"));
    text.literal(")");
    return text.join();
}

const FunctionDef frame_str_def{"__str__", {"self"}, 0, frame_str, nullptr, nullptr, {{"return", "str"}}};

const ClassDef frame_class{"ZolvFrame", "ZolvFrameGenerated", nullptr, {&frame_str_def}};

void body(ModuleBody& m) {
    m.import_names("zolv_data", 1, {"ZolvData"});
    m.import_names("generated.zolv_frame", 1, {{"ZolvFrame", "ZolvFrameGenerated"}});
    m.define(frame_class);
}
}  // namespace

ZOLV_MODULE(zolv_frame, body)
