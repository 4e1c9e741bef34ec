#include "zolv_core/module.hpp"

#include "zolv_core/objects.hpp"

namespace zolv {

Ref ModuleBody::global(const char* name) const { return zolv::global(globals_, name); }

void ModuleBody::bind(const char* name, PyObject* value) { check(PyDict_SetItem(globals_, intern(name), value)); }

Ref ModuleBody::import(const char* module, int level, PyObject* fromlist) {
    Ref name = Ref::steal(PyUnicode_FromString(module));
    return Ref::steal(PyImport_ImportModuleLevelObject(name.get(), globals_, nullptr, fromlist, level));
}

// What `from module import name` takes: the attribute, else an already
// imported submodule, else ImportError naming it.
Ref ModuleBody::import_from(PyObject* module, const char* name) {
    PyObject* value = nullptr;
    if (check(PyObject_GetOptionalAttr(module, intern(name), &value))) return Ref::steal(value);
    Ref module_name = getattr(module, "__name__");
    Ref full = Ref::steal(PyUnicode_FromFormat("%U.%s", module_name.get(), name));
    PyObject* modules = PyImport_GetModuleDict();
    if (check(PyDict_GetItemRef(modules, full.get(), &value))) return Ref::steal(value);
    PyObject* file = nullptr;
    check(PyObject_GetOptionalAttr(module, intern("__file__"), &file));
    Ref file_ref = file ? Ref::steal(file) : Ref();
    Ref message = file ? Ref::steal(PyUnicode_FromFormat("cannot import name '%s' from '%U' (%S)", name,
                                                         module_name.get(), file))
                       : Ref::steal(PyUnicode_FromFormat("cannot import name '%s' from '%U' (unknown location)",
                                                         name, module_name.get()));
    PyErr_SetImportError(message.get(), module_name.get(), file ? file : Py_None);
    PyObject* exc = PyErr_GetRaisedException();
    PyObject_SetAttrString(exc, "name_from", intern(name));
    PyErr_SetRaisedException(exc);
    throw PyError{};
}

void ModuleBody::import_module(const char* name, int level, const char* package, const char* alias) {
    if (package == nullptr && level == 0) {
        Ref module = import(name, 0, nullptr);
        bind(alias ? alias : name, module.get());
        return;
    }
    Ref fromlist = Ref::steal(PyTuple_Pack(1, intern(name)));
    Ref parent = import(package ? package : "", level, fromlist.get());
    Ref module = import_from(parent.get(), name);
    bind(alias ? alias : name, module.get());
}

void ModuleBody::import_names(const char* module, int level,
                              std::initializer_list<std::pair<const char*, const char*>> names) {
    Ref fromlist = Ref::steal(PyTuple_New(Py_ssize_t(names.size())));
    Py_ssize_t i = 0;
    for (const auto& name : names) PyTuple_SET_ITEM(fromlist.get(), i++, Py_NewRef(intern(name.first)));
    Ref source = import(module, level, fromlist.get());
    for (const auto& [name, alias] : names) {
        Ref value = import_from(source.get(), name);
        bind(alias ? alias : name, value.get());
    }
}

void ModuleBody::import_names(const char* module, int level, std::initializer_list<const char*> names) {
    Ref fromlist = Ref::steal(PyTuple_New(Py_ssize_t(names.size())));
    Py_ssize_t i = 0;
    for (const char* name : names) PyTuple_SET_ITEM(fromlist.get(), i++, Py_NewRef(intern(name)));
    Ref source = import(module, level, fromlist.get());
    for (const char* name : names) {
        Ref value = import_from(source.get(), name);
        bind(name, value.get());
    }
}

void ModuleBody::load_runtime(bool with_enum) {
    import_module("kaitaistruct", 2, "vendor");
    import_names("vendor.kaitaistruct", 2, {"ReadWriteKaitaiStruct", "KaitaiStream", "BytesIO"});
    if (with_enum) import_names("enum", 0, {"Enum"});
    require_runtime_api();
}

void ModuleBody::require_runtime_api() {
    Ref runtime = global("kaitaistruct");
    Ref minimum = Ref::steal(Py_BuildValue("(ii)", 0, 9));
    PyObject* version = nullptr;
    check(PyObject_GetOptionalAttr(runtime.get(), intern("API_VERSION"), &version));
    Ref api = version ? Ref::steal(version) : Ref::borrow(minimum.get());
    Ref too_old = Ref::steal(PyObject_RichCompare(api.get(), minimum.get(), Py_LT));
    if (!truth(too_old.get())) return;
    Ref text = getattr(runtime.get(), "__version__");
    Ref format = Ref::steal(
        PyUnicode_FromString("Incompatible Kaitai Struct Python API: 0.9 or later is required, but you have %s"));
    Ref message = Ref::steal(PyUnicode_Format(format.get(), text.get()));
    PyErr_SetObject(PyExc_Exception, message.get());
    throw PyError{};
}

void ModuleBody::define(const ClassDef& def) {
    Ref cls = make_class(def, globals_, nullptr);
    bind(def.name, cls.get());
}

void ModuleBody::define(const FunctionDef& def) {
    Ref function = make_function(def, globals_, intern(def.name));
    bind(def.name, function.get());
}

int exec_module(PyObject* module, ModuleBodyFn body) {
    ModuleBody module_body(module);
    return guarded([&] { body(module_body); }) ? 0 : -1;
}

}  // namespace zolv
