/*
 * Runs a module's initialisation through ModuleBody, which binds everything it makes into the
 * module's globals: plain and relative imports, `from` imports that fail with the interpreter's
 * own ImportError texts, classes, functions, and a version check of the vendored runtime.
 * Per-module C++ state lives behind a single pointer in the module's state area. set_state hands
 * that pointer ownership, traverse_module forwards garbage-collector visits to it, and
 * clear_module and free_module delete it. exec_module runs the body and reports 0 when guarded
 * reports success and -1 otherwise.
 */
#include "zolv_core/module.hpp"

#include "zolv_core/objects.hpp"

namespace zolv {

Ref ModuleBody::global(const char* name) const { return zolv::global(globals_, name); }

void ModuleBody::bind(const char* name, PyObject* value) { check(PyDict_SetItem(globals_, intern(name), value)); }

Ref ModuleBody::import(const char* module, int level, PyObject* fromlist) {
    Ref name = Ref::steal(PyUnicode_FromString(module));
    return Ref::steal(PyImport_ImportModuleLevelObject(name.get(), globals_, nullptr, fromlist, level));
}

namespace {

// Whether a module's spec says it is still being initialised (a circular import).
bool initializing(PyObject* spec) {
    if (spec != nullptr) {
        PyObject* value = nullptr;
        // A missing attribute means "not initialising". A lookup error, or a value whose truth
        // test fails, falls through to the PyErr_Clear below, so this helper never leaves an error
        // set.
        int found = PyObject_GetOptionalAttr(spec, intern("_initializing"), &value);
        if (found == 0) return false;
        if (value != nullptr) {
            int flag = PyObject_IsTrue(value);
            Py_DECREF(value);
            if (flag >= 0) return flag != 0;
        }
    }
    PyErr_Clear();
    return false;
}

// The interpreter's ImportError for a name that `from module import name`
// cannot find; module_name is NULL when the module has no text __name__.
[[noreturn]] void cannot_import(PyObject* module, PyObject* module_name, PyObject* name) {
    Ref shown = module_name ? Ref::borrow(module_name) : Ref::steal(PyUnicode_FromString("<unknown module name>"));
    PyObject* raw_path = PyModule_Check(module) ? PyModule_GetFilenameObject(module) : nullptr;
    Ref path = raw_path ? Ref::steal(raw_path) : Ref();
    Ref message;
    // A module without a text filename, or a non-module, gets the "unknown location" wording; the
    // clear discards any error raised by PyModule_GetFilenameObject.
    if (!path || !PyUnicode_Check(path.get())) {
        PyErr_Clear();
        path = Ref();
        message = Ref::steal(
            PyUnicode_FromFormat("cannot import name %R from %R (unknown location)", name, shown.get()));
    } else {
        PyObject* spec = PyObject_GetAttr(module, intern("__spec__"));
        const char* format = initializing(spec) ? "cannot import name %R from partially initialized module %R "
                                                  "(most likely due to a circular import) (%S)"
                                                : "cannot import name %R from %R (%S)";
        Py_XDECREF(spec);
        message = Ref::steal(PyUnicode_FromFormat(format, name, shown.get(), path.get()));
    }
    PyErr_SetImportError(message.get(), module_name, path.get());
    PyObject* exc = PyErr_GetRaisedException();
    // If name_from cannot be attached, the error from that attempt replaces the ImportError.
    if (exc != nullptr && PyObject_SetAttrString(exc, "name_from", name) < 0) {
        Py_DECREF(exc);
        throw PyError{};
    }
    PyErr_SetRaisedException(exc);
    throw PyError{};
}

}  // namespace

// What `from module import name` takes: the attribute, else an already
// imported submodule, else the interpreter's ImportError naming it.
Ref ModuleBody::import_from(PyObject* module, const char* name_text) {
    PyObject* name = intern(name_text);
    PyObject* value = nullptr;
    // An existing attribute is returned as is; the submodule lookup below is only a fallback.
    if (check(PyObject_GetOptionalAttr(module, name, &value))) return Ref::steal(value);
    PyObject* raw_name = nullptr;
    check(PyObject_GetOptionalAttr(module, intern("__name__"), &raw_name));
    Ref module_name = raw_name ? Ref::steal(raw_name) : Ref();
    // With no text __name__ there is no dotted path to try, so the error shows "<unknown module
    // name>".
    if (!module_name || !PyUnicode_Check(module_name.get())) cannot_import(module, nullptr, name);
    // For example, module "pkg" and name "sub" give "pkg.sub", which is looked up among already
    // imported modules only, without starting an import.
    Ref full = Ref::steal(PyUnicode_FromFormat("%U.%U", module_name.get(), name));
    PyObject* submodule = PyImport_GetModule(full.get());
    if (submodule != nullptr) return Ref::steal(submodule);
    // A NULL result without an error means the submodule was never imported; a NULL result with an
    // error set propagates that error.
    if (PyErr_Occurred()) throw PyError{};
    cannot_import(module, module_name.get(), name);
}

void ModuleBody::import_module(const char* name, int level, const char* package, const char* alias) {
    // `import name` or `import name as alias`: the imported module is bound directly. Every other
    // form behaves like `from package import name`, with the name in the fromlist so the importer
    // loads it as a submodule if needed.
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
    // The fromlist makes the importer load any listed names that are submodules, so import_from
    // can find them afterwards.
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
    // With level 2, this acts like `from ..vendor import kaitaistruct`. It must come first,
    // because require_runtime_api reads the "kaitaistruct" global that this line binds.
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
    // A runtime without API_VERSION compares equal to (0, 9) and passes. For example, an
    // API_VERSION of (0, 8) is less than (0, 9), so a plain Exception is raised with the runtime's
    // __version__ in its text.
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
    Ref cls = make_class(def, module_, nullptr);
    bind(def.name, cls.get());
}

void ModuleBody::define(const FunctionDef& def) {
    Ref function = make_function(def, module_, intern(def.name));
    bind(def.name, function.get());
}

namespace {
// The module's state area holds just this pointer, and it stays null until set_state is called.
ModuleState*& state_slot(PyObject* module) noexcept { return *static_cast<ModuleState**>(PyModule_GetState(module)); }
}  // namespace

ModuleState* module_state(PyObject* module) noexcept { return state_slot(module); }

void ModuleBody::set_state(std::unique_ptr<ModuleState> state) {
    // Any earlier state is deleted after the new one is stored.
    delete std::exchange(state_slot(module_), state.release());
}

int traverse_module(PyObject* module, visitproc visit, void* arg) noexcept {
    const ModuleState* state = state_slot(module);
    return state ? state->traverse(visit, arg) : 0;
}

int clear_module(PyObject* module) noexcept {
    // The slot is nulled, so a later free_module or a second clear deletes nothing.
    delete std::exchange(state_slot(module), nullptr);
    return 0;
}

void free_module(void* module) noexcept { clear_module(static_cast<PyObject*>(module)); }

int exec_module(PyObject* module, ModuleBodyFn body) noexcept {
    ModuleBody module_body(module);
    return guarded([&] { body(module_body); }) ? 0 : -1;
}

}  // namespace zolv
