// The body of an extension module, run by its Py_mod_exec slot.
//
// A module binds exactly the globals its description lists, in that order; the
// helpers here bind nothing else. A body that throws fails the import, and the
// import system then discards the half-built module.
#pragma once
#include "zolv_core/classes.hpp"

#include <initializer_list>
#include <memory>
#include <utility>

namespace zolv {

// What a module keeps beyond its globals (a lookup table built from them, say).
// It lives in the module's own state, so a discarded copy of the module is
// collected whole; a module without any keeps none.
class ModuleState {
public:
    virtual ~ModuleState() = default;
    // Visits every Python object the state holds, as tp_traverse does.
    virtual int traverse(visitproc visit, void* arg) const noexcept = 0;
};

// The state the module's body set, or nullptr (none, or cleared by the collector).
ModuleState* module_state(PyObject* module) noexcept;

class ModuleBody {
public:
    explicit ModuleBody(PyObject* module) : module_(module), globals_(PyModule_GetDict(module)) {}

    PyObject* globals() const { return globals_; }
    Ref global(const char* name) const;
    void bind(const char* name, PyObject* value);

    // import name  /  from package import name as alias, at the given level.
    // `import_module("sys", 0)` binds sys; `import_module("kaitaistruct",
    // 2, "vendor")` is `from ..vendor import kaitaistruct`.
    void import_module(const char* name, int level, const char* package = nullptr, const char* alias = nullptr);
    // from module import a [as x], b, ... at the given level, bound in order.
    void import_names(const char* module, int level, std::initializer_list<std::pair<const char*, const char*>> names);
    void import_names(const char* module, int level, std::initializer_list<const char*> names);

    // The opening of every generated codec module: the runtime module as
    // `kaitaistruct`, its ReadWriteKaitaiStruct, KaitaiStream and BytesIO,
    // `Enum` when the module defines enumerations, then the API version test.
    void load_runtime(bool with_enum);
    void require_runtime_api();

    void define(const ClassDef& def);
    void define(const FunctionDef& def);
    void set_state(std::unique_ptr<ModuleState> state);

private:
    Ref import(const char* module, int level, PyObject* fromlist);
    Ref import_from(PyObject* module, const char* name);
    PyObject* module_;   // borrowed: the module being executed
    PyObject* globals_;  // borrowed from the module
};

using ModuleBodyFn = void (*)(ModuleBody&);
// The entries the interpreter calls; none lets a C++ exception out.
int exec_module(PyObject* module, ModuleBodyFn body) noexcept;
int traverse_module(PyObject* module, visitproc visit, void* arg) noexcept;
int clear_module(PyObject* module) noexcept;
void free_module(void* module) noexcept;

}  // namespace zolv

// The init function and multi-phase definition of module NAME, whose body is BODY.
#define ZOLV_MODULE(NAME, BODY)                                                              \
    static int NAME##_exec(PyObject* module) noexcept { return zolv::exec_module(module, BODY); } \
    static PyModuleDef_Slot NAME##_slots[] = {                                               \
        {Py_mod_exec, reinterpret_cast<void*>(NAME##_exec)},                                 \
        {Py_mod_multiple_interpreters, Py_MOD_MULTIPLE_INTERPRETERS_NOT_SUPPORTED},          \
        {0, nullptr}};                                                                       \
    static PyModuleDef NAME##_def = {PyModuleDef_HEAD_INIT, #NAME, nullptr,                  \
                                     sizeof(zolv::ModuleState*), nullptr, NAME##_slots,      \
                                     zolv::traverse_module, zolv::clear_module,              \
                                     zolv::free_module};                                     \
    PyMODINIT_FUNC PyInit_##NAME() { return PyModuleDef_Init(&NAME##_def); }
