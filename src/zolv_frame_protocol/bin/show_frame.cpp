// The frame dump tool. The whole tool is the module body: run as the main
// module with a frame in hexadecimal as its first argument, it reads the frame
// and prints its text form. Imported under its dotted name it only imports.
#include "zolv_core/module.hpp"
#include "zolv_core/objects.hpp"

namespace {
using namespace zolv;

bool running_as_main(ModuleBody& m) {
    Ref name = m.global("__name__");
    Ref main = Ref::steal(PyUnicode_FromString("__main__"));
    Ref same = Ref::steal(PyObject_RichCompare(name.get(), main.get(), Py_EQ));
    return truth(same.get());
}

void body(ModuleBody& m) {
    m.import_module("sys", 0);
    m.import_names("zolv_frame_protocol.zolv_frame", 0, {"ZolvFrame"});
    m.import_names("vendor.kaitaistruct", 2, {"BytesIO", "KaitaiStream"});
    if (!running_as_main(m)) return;

    Ref argv = getattr(m.global("sys").get(), "argv");
    if (length(argv.get()) < 2) {
        // Nothing to decode: say how to call the tool rather than read past argv.
        PySys_WriteStderr("usage: zolv-show-frame FRAME_HEX\n");
        PyErr_SetObject(PyExc_SystemExit, integer(2).get());
        throw PyError{};
    }
    m.bind("frame_hex", item(argv.get(), 1).get());

    Ref fromhex = getattr(reinterpret_cast<PyObject*>(&PyByteArray_Type), "fromhex");
    m.bind("frame_bytes", call(fromhex.get(), {m.global("frame_hex").get()}).get());

    Ref frame_class = m.global("ZolvFrame");
    Ref stream_class = m.global("KaitaiStream");
    Ref buffer_class = m.global("BytesIO");
    Ref frame_bytes = m.global("frame_bytes");
    Ref buffer = call(buffer_class.get(), {frame_bytes.get()});
    Ref stream = call(stream_class.get(), {buffer.get()});
    m.bind("frame", call(frame_class.get(), {stream.get()}).get());

    call_method(m.global("frame").get(), "_read");
    call(m.global("print").get(), {m.global("frame").get()});
}
}  // namespace

ZOLV_MODULE(show_frame, body)
