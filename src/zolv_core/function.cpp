#include "zolv_core/function.hpp"

#include <frameobject.h>
#include <pthread.h>
#include <structmember.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "zolv_core/objects.hpp"

namespace zolv {
namespace {

constexpr Py_ssize_t max_params = 8;

struct FunctionObject {
    PyObject_HEAD
    vectorcallfunc vectorcall;
    Impl impl;
    const void* data;
    PyObject* home;         // the defining module
    PyObject* globals;      // its dict
    PyObject* builtins;     // builtins_of(globals) when the function was made
    PyObject* params;       // tuple of interned parameter names
    PyObject* name;
    PyObject* qualname;
    PyObject* module;
    PyObject* doc;
    PyObject* defaults;     // tuple or None
    PyObject* annotations;  // dict
    PyObject* dict;         // the function's own attributes
    PyObject* trace_name;   // "module.qualname" as made, the traceback entry's name
    PyObject* code;         // made on first use (code_of)
    PyObject* weakrefs;
    ArgErrors arg_errors;
    const char* def_name;   // the name as defined, which compiled-module wording uses
};

FunctionObject* as_function(PyObject* obj) { return reinterpret_cast<FunctionObject*>(obj); }

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'", as the interpreter lists names.
PyObject* name_list(PyObject* const* names, size_t count) noexcept {
    PyObject* out = PyUnicode_FromString("");
    for (size_t i = 0; out && i < count; ++i) {
        const char* sep = i == 0 ? "" : (count == 2 ? " and " : (i + 1 == count ? ", and " : ", "));
        PyObject* next = PyUnicode_FromFormat("%U%s'%U'", out, sep, names[i]);
        Py_SETREF(out, next);
    }
    return out;
}

// Slot of a keyword among the parameters, or -1; false with the error set.
bool keyword_slot(FunctionObject* f, PyObject* key, Py_ssize_t& slot) noexcept {
    Py_ssize_t nparams = PyTuple_GET_SIZE(f->params);
    slot = -1;
    for (Py_ssize_t i = 0; i < nparams && slot < 0; ++i)
        if (PyTuple_GET_ITEM(f->params, i) == key) slot = i;
    for (Py_ssize_t i = 0; i < nparams && slot < 0; ++i) {
        int eq = PyUnicode_Compare(PyTuple_GET_ITEM(f->params, i), key) == 0;
        if (PyErr_Occurred()) return false;
        if (eq) slot = i;
    }
    return true;
}

// The interpreter's "Did you mean" hint for a keyword that names no parameter,
// or NULL (no hint, no error set). The helper comes through the import
// machinery itself, never through a caller's __import__, so the hint is the
// same whoever calls.
PyObject* keyword_hint(FunctionObject* f, PyObject* key) noexcept {
    PyObject* module = PyImport_ImportModuleLevel("_suggestions", nullptr, nullptr, nullptr, 0);
    PyObject* suggest = module ? PyObject_GetAttrString(module, "_generate_suggestions") : nullptr;
    PyObject* names = suggest ? PySequence_List(f->params) : nullptr;
    PyObject* hint = names ? PyObject_CallFunctionObjArgs(suggest, names, key, nullptr) : nullptr;
    Py_XDECREF(names);
    Py_XDECREF(suggest);
    Py_XDECREF(module);
    PyErr_Clear();
    if (hint != nullptr && !PyUnicode_Check(hint)) Py_CLEAR(hint);
    return hint;
}

// Binds positional and keyword arguments to the parameters; false with
// TypeError set when they do not fit. The checks come in the interpreter's
// order: keywords, then the positional count, then missing arguments. Neither
// binder allocates beyond the error it raises.
bool bind(FunctionObject* f, PyObject* defaults, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
          PyObject** out) noexcept {
    Py_ssize_t nparams = PyTuple_GET_SIZE(f->params);
    Py_ssize_t ndefaults = defaults == Py_None ? 0 : PyTuple_GET_SIZE(defaults);
    for (Py_ssize_t i = 0; i < nparams; ++i) out[i] = i < nargs ? args[i] : nullptr;
    Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t k = 0; k < nkw; ++k) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, k);
        Py_ssize_t slot;
        if (!keyword_slot(f, key, slot)) return false;
        if (slot < 0) {
            if (PyObject* hint = keyword_hint(f, key)) {
                PyErr_Format(PyExc_TypeError, "%U() got an unexpected keyword argument '%S'. Did you mean '%S'?",
                             f->qualname, key, hint);
                Py_DECREF(hint);
            } else {
                PyErr_Format(PyExc_TypeError, "%U() got an unexpected keyword argument '%S'", f->qualname, key);
            }
            return false;
        }
        if (out[slot] != nullptr) {
            PyErr_Format(PyExc_TypeError, "%U() got multiple values for argument '%S'", f->qualname, key);
            return false;
        }
        out[slot] = args[nargs + k];
    }
    if (nargs > nparams) {
        if (ndefaults > 0)
            PyErr_Format(PyExc_TypeError, "%U() takes from %zd to %zd positional arguments but %zd %s given",
                         f->qualname, nparams - ndefaults, nparams, nargs, nargs == 1 ? "was" : "were");
        else
            PyErr_Format(PyExc_TypeError, "%U() takes %zd positional argument%s but %zd %s given", f->qualname,
                         nparams, nparams == 1 ? "" : "s", nargs, nargs == 1 ? "was" : "were");
        return false;
    }
    PyObject* missing[max_params];
    size_t nmissing = 0;
    for (Py_ssize_t i = 0; i < nparams; ++i) {
        if (out[i] != nullptr) continue;
        Py_ssize_t d = i - (nparams - ndefaults);
        if (d >= 0)
            out[i] = PyTuple_GET_ITEM(defaults, d);
        else
            missing[nmissing++] = PyTuple_GET_ITEM(f->params, i);
    }
    if (nmissing > 0) {
        PyObject* names = name_list(missing, nmissing);
        if (names == nullptr) return false;
        PyErr_Format(PyExc_TypeError, "%U() missing %zd required positional argument%s: %U", f->qualname,
                     Py_ssize_t(nmissing), nmissing == 1 ? "" : "s", names);
        Py_DECREF(names);
        return false;
    }
    return true;
}

// The compiled-module wording and order: the positional count first, then the
// parameters after the positional ones from keywords in order (the first
// missing required one is a count error), then any keyword left over.
bool bind_compiled(FunctionObject* f, PyObject* defaults, PyObject* const* args, Py_ssize_t nargs,
                   PyObject* kwnames, PyObject** out) noexcept {
    Py_ssize_t nparams = PyTuple_GET_SIZE(f->params);
    Py_ssize_t ndefaults = defaults == Py_None ? 0 : PyTuple_GET_SIZE(defaults);
    Py_ssize_t nmin = nparams - ndefaults;
    auto count_error = [&](Py_ssize_t given) {
        Py_ssize_t expected = given < nmin ? nmin : nparams;
        const char* bound = nmin == nparams ? "exactly" : (given < nmin ? "at least" : "at most");
        PyErr_Format(PyExc_TypeError, "%.200s() takes %.8s %zd positional argument%.1s (%zd given)",
                     f->def_name, bound, expected, expected == 1 ? "" : "s", given);
        return false;
    };
    if (nargs > nparams) return count_error(nargs);
    Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t i = 0; i < nparams; ++i) out[i] = i < nargs ? args[i] : nullptr;
    Py_ssize_t left = nkw;
    for (Py_ssize_t k = 0; k < nkw; ++k) {
        Py_ssize_t slot;
        if (!keyword_slot(f, PyTuple_GET_ITEM(kwnames, k), slot)) return false;
        if (slot >= nargs && out[slot] == nullptr) {
            out[slot] = args[nargs + k];
            --left;
        }
    }
    for (Py_ssize_t i = nargs; i < nmin; ++i)
        if (out[i] == nullptr) return count_error(i);
    for (Py_ssize_t k = 0; left > 0 && k < nkw; ++k) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, k);
        Py_ssize_t slot;
        if (!keyword_slot(f, key, slot)) return false;
        if (slot >= nargs) continue;
        if (slot >= 0)
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for keyword argument '%U'", f->def_name, key);
        else
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", f->def_name, key);
        return false;
    }
    for (Py_ssize_t i = nmin; i < nparams; ++i)
        if (out[i] == nullptr) out[i] = PyTuple_GET_ITEM(defaults, i - nmin);
    return true;
}

// The function's code object: it carries the parameter names for inspect, and
// its name "module.qualname", fixed when the function was made as a compiled
// function's is, names the traceback entries.
Ref make_code(FunctionObject* f) {
    const char* name = PyUnicode_AsUTF8(f->trace_name);
    if (name == nullptr) throw PyError{};
    PyObject* file = nullptr;
    check(PyDict_GetItemStringRef(f->globals, "__file__", &file));
    Ref owned_file = file ? Ref::steal(file) : Ref();
    const char* filename = file && PyUnicode_Check(file) ? PyUnicode_AsUTF8(file) : "<extension>";
    if (filename == nullptr) throw PyError{};
    Ref empty = Ref::steal(reinterpret_cast<PyObject*>(PyCode_NewEmpty(filename, name, 0)));
    // empty.replace(co_argcount=n, co_nlocals=n, co_varnames=params)
    Ref replace = getattr(empty.get(), "replace");
    Ref count = integer(PyTuple_GET_SIZE(f->params));
    Ref kwargs = Ref::steal(
        Py_BuildValue("{sOsOsO}", "co_argcount", count.get(), "co_nlocals", count.get(), "co_varnames", f->params));
    Ref no_args = Ref::steal(PyTuple_New(0));
    Ref code = Ref::steal(PyObject_Call(replace.get(), no_args.get(), kwargs.get()));
    if (!PyCode_Check(code.get())) {
        PyErr_SetString(PyExc_SystemError, "code.replace() returned no code object");
        throw PyError{};
    }
    return code;
}

// The code object, made on first use; NULL with the error set when it cannot be.
PyObject* code_of(FunctionObject* f) noexcept {
    if (f->code == nullptr && !guarded([&] { f->code = make_code(f).release(); })) return nullptr;
    return f->code;
}

// Adds the entry "module.qualname" to the traceback of the exception being
// raised, as compiled Python modules do.
void add_traceback(FunctionObject* f) noexcept {
    PyObject* exc = PyErr_GetRaisedException();
    PyObject* code = code_of(f);
    PyFrameObject* frame = nullptr;
    if (code != nullptr)
        frame = PyFrame_New(PyThreadState_Get(), reinterpret_cast<PyCodeObject*>(code), f->globals, nullptr);
    PyErr_Clear();  // a failure to build the entry must not hide the real error
    PyErr_SetRaisedException(exc);
    if (frame != nullptr) {
        PyTraceBack_Here(frame);
        Py_DECREF(frame);
    }
}

// How deep this thread's calls of these functions nest, and the stack they
// run on. Objects can be made to refer to themselves (a record that is its own
// child), so calls can nest without end; they stop as a Python function
// recursing stops, at the recursion limit, and in any case while the stack
// still has a margin left for the error's way back out, whatever the limit and
// the stack's size. The margin is 64 KiB, or a quarter of a smaller stack.
//
// The stack is measured once per thread. The floor holds only while a call
// runs on that stack: code may run on a stack of its own that the thread
// switched to (a fiber), and there the recursion limit alone applies, as it
// does for the interpreter.
constexpr uintptr_t max_margin = 64 * 1024;
// The main thread's stack size when RLIMIT_STACK is unlimited.
constexpr uintptr_t unlimited_main_stack = 64 << 20;

struct ThreadCalls {
    int depth = 0;
    bool measured = false;
    // A call may not start at an address in [low, low + margin); margin 0:
    // the stack is not known, and only the depth counts.
    uintptr_t low = 0;
    uintptr_t margin = 0;
};
thread_local ThreadCalls thread_calls;

// The thread's stack, [low, high); false when the C library cannot tell.
bool thread_stack(uintptr_t& low, uintptr_t& high) noexcept {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
    void* start = nullptr;
    size_t size = 0;
    int status = pthread_attr_getstack(&attr, &start, &size);
    pthread_attr_destroy(&attr);
    if (status != 0 || start == nullptr || size == 0) return false;
    high = reinterpret_cast<uintptr_t>(start) + size;
    if (getpid() == gettid()) {
        // The main stack grows on demand up to RLIMIT_STACK, and some C
        // libraries report only the part mapped so far: its top is the end
        // reported, its size the limit, on every C library alike.
        rlimit limit;
        if (getrlimit(RLIMIT_STACK, &limit) != 0) return false;
        size = limit.rlim_cur == RLIM_INFINITY ? unlimited_main_stack : uintptr_t(limit.rlim_cur);
        if (size > high) size = high;
    }
    low = high - size;
    return true;
}

[[gnu::noinline, gnu::cold]] void measure_stack(ThreadCalls& calls) noexcept {
    calls.measured = true;
    uintptr_t low = 0, high = 0;
    if (!thread_stack(low, high)) return;
    calls.low = low;
    calls.margin = std::min(max_margin, (high - low) / 4);
}

// False with RecursionError set when one more nested call may not start.
bool enter_call(ThreadCalls& calls) noexcept {
    if (!calls.measured) measure_stack(calls);
    uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // One unsigned test for low <= here < low + margin: below low it wraps.
    if (calls.depth >= Py_GetRecursionLimit() || here - calls.low < calls.margin) {
        PyErr_SetString(PyExc_RecursionError, "maximum recursion depth exceeded");
        return false;
    }
    if (Py_EnterRecursiveCall(" while calling a Python object")) return false;
    ++calls.depth;
    return true;
}

void leave_call(ThreadCalls& calls) noexcept {
    --calls.depth;
    Py_LeaveRecursiveCall();
}

PyObject* function_vectorcall(PyObject* callable, PyObject* const* args, size_t nargsf,
                              PyObject* kwnames) noexcept {
    // The function, and the defaults the call binds, stay alive for the whole
    // call, whatever the call does to the class that held it or to __defaults__.
    Ref hold = Ref::borrow(callable);
    FunctionObject* f = as_function(callable);
    Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
    Ref defaults = Ref::borrow(f->defaults);
    PyObject* bound[max_params];
    PyObject* const* use = args;
    if (kwnames != nullptr || nargs != PyTuple_GET_SIZE(f->params)) {
        bool compiled = f->arg_errors == ArgErrors::Compiled;
        if (!(compiled ? bind_compiled : bind)(f, defaults.get(), args, nargs, kwnames, bound)) {
            add_traceback(f);
            return nullptr;
        }
        use = bound;
    }
    ThreadCalls& calls = thread_calls;
    if (!enter_call(calls)) {
        add_traceback(f);
        return nullptr;
    }
    PyObject* result = nullptr;
    bool ok = guarded([&] { result = f->impl(Call{use, f->home, f->globals, f->builtins, f->data}).release(); });
    leave_call(calls);
    if (ok && result == nullptr) {
        PyErr_SetString(PyExc_SystemError, "function returned NULL without setting an exception");
        ok = false;
    }
    if (!ok) {
        add_traceback(f);
        return nullptr;
    }
    return result;
}

PyObject* function_get(PyObject* self, PyObject* obj, PyObject*) noexcept {
    if (obj == nullptr || obj == Py_None) return Py_NewRef(self);
    return PyMethod_New(self, obj);
}

PyObject* function_repr(PyObject* self) noexcept {
    return PyUnicode_FromFormat("<function %U at %p>", as_function(self)->qualname, self);
}

int function_traverse(PyObject* self, visitproc visit, void* arg) noexcept {
    FunctionObject* f = as_function(self);
    Py_VISIT(f->name);  // a caller may set a str subclass that refers back
    Py_VISIT(f->qualname);
    Py_VISIT(f->globals);
    Py_VISIT(f->builtins);
    Py_VISIT(f->home);
    Py_VISIT(f->module);
    Py_VISIT(f->doc);
    Py_VISIT(f->defaults);
    Py_VISIT(f->annotations);
    Py_VISIT(f->dict);
    return 0;
}

// Breaks cycles through what a caller can set to any object. The function
// stays callable: the module, its globals and the annotations dict are left to
// their own clearing, and the defaults become None rather than NULL.
int function_clear(PyObject* self) noexcept {
    FunctionObject* f = as_function(self);
    Py_CLEAR(f->module);
    Py_CLEAR(f->doc);
    Py_SETREF(f->defaults, Py_NewRef(Py_None));
    Py_CLEAR(f->dict);
    return 0;
}

void function_dealloc(PyObject* self) noexcept {
    FunctionObject* f = as_function(self);
    PyObject_GC_UnTrack(self);
    if (f->weakrefs != nullptr) PyObject_ClearWeakRefs(self);
    function_clear(self);
    Py_CLEAR(f->defaults);
    Py_CLEAR(f->home);
    Py_CLEAR(f->globals);
    Py_CLEAR(f->builtins);
    Py_CLEAR(f->annotations);
    Py_CLEAR(f->params);
    Py_CLEAR(f->name);
    Py_CLEAR(f->qualname);
    Py_CLEAR(f->trace_name);
    Py_CLEAR(f->code);
    Py_TYPE(self)->tp_free(self);
}

// Text attributes that accept only text, as a Python function's do.
template <PyObject* FunctionObject::*Field>
int set_text(PyObject* self, PyObject* value, void*) noexcept {
    if (value == nullptr || !PyUnicode_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "__name__ and __qualname__ must be set to a string object");
        return -1;
    }
    Py_SETREF(as_function(self)->*Field, Py_NewRef(value));
    return 0;
}
template <PyObject* FunctionObject::*Field>
PyObject* get_field(PyObject* self, void*) noexcept {
    return Py_NewRef(as_function(self)->*Field);
}
int set_defaults(PyObject* self, PyObject* value, void*) noexcept {
    if (value == nullptr) value = Py_None;
    if (value != Py_None && !PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "__defaults__ must be set to a tuple object");
        return -1;
    }
    Py_ssize_t nparams = PyTuple_GET_SIZE(as_function(self)->params);
    if (value != Py_None && PyTuple_GET_SIZE(value) > nparams) {
        PyErr_SetString(PyExc_ValueError, "__defaults__ longer than the parameter list");
        return -1;
    }
    Py_SETREF(as_function(self)->defaults, Py_NewRef(value));
    return 0;
}
int set_annotations(PyObject* self, PyObject* value, void*) noexcept {
    if (value == nullptr || !PyDict_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "__annotations__ must be set to a dict object");
        return -1;
    }
    Py_SETREF(as_function(self)->annotations, Py_NewRef(value));
    return 0;
}
// No keyword-only parameters, so no keyword-only defaults.
PyObject* get_kwdefaults(PyObject*, void*) noexcept { return Py_NewRef(Py_None); }
PyObject* get_code(PyObject* self, void*) noexcept { return Py_XNewRef(code_of(as_function(self))); }

// Pickled by reference, as a Python function is: pickle finds the object
// under __qualname__ in the module named by __module__.
PyObject* function_reduce(PyObject* self, PyObject*) noexcept { return Py_NewRef(as_function(self)->qualname); }

PyMethodDef function_methods[] = {
    {"__reduce__", function_reduce, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef function_getset[] = {
    {"__name__", get_field<&FunctionObject::name>, set_text<&FunctionObject::name>, nullptr, nullptr},
    {"__qualname__", get_field<&FunctionObject::qualname>, set_text<&FunctionObject::qualname>, nullptr, nullptr},
    {"__defaults__", get_field<&FunctionObject::defaults>, set_defaults, nullptr, nullptr},
    {"__kwdefaults__", get_kwdefaults, nullptr, nullptr, nullptr},
    {"__annotations__", get_field<&FunctionObject::annotations>, set_annotations, nullptr, nullptr},
    {"__globals__", get_field<&FunctionObject::globals>, nullptr, nullptr, nullptr},
    {"__code__", get_code, nullptr, nullptr, nullptr},
    {"__dict__", PyObject_GenericGetDict, PyObject_GenericSetDict, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMemberDef function_members[] = {
    {"__module__", Py_T_OBJECT_EX, offsetof(FunctionObject, module), 0, nullptr},
    {"__doc__", Py_T_OBJECT_EX, offsetof(FunctionObject, doc), 0, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

// A static type, one per extension module file, made ready on first use: its
// name is fixed in the type itself, so `type(f).__module__` is the text
// "zolv_frame_protocol" while each function keeps its own __module__ (a heap
// type would keep both under the one key of its dict).
PyTypeObject function_type_object = [] {
    PyTypeObject type{};
    type.ob_base = PyVarObject{PyObject_HEAD_INIT(nullptr) 0};
    type.tp_name = "zolv_frame_protocol.function";
    type.tp_basicsize = sizeof(FunctionObject);
    type.tp_dealloc = function_dealloc;
    type.tp_vectorcall_offset = offsetof(FunctionObject, vectorcall);
    type.tp_repr = function_repr;
    type.tp_call = PyVectorcall_Call;
    type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_HAVE_VECTORCALL |
                    Py_TPFLAGS_METHOD_DESCRIPTOR | Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_DISALLOW_INSTANTIATION;
    type.tp_traverse = function_traverse;
    type.tp_clear = function_clear;
    type.tp_weaklistoffset = offsetof(FunctionObject, weakrefs);
    type.tp_methods = function_methods;
    type.tp_members = function_members;
    type.tp_getset = function_getset;
    type.tp_descr_get = function_get;
    type.tp_dictoffset = offsetof(FunctionObject, dict);
    return type;
}();

PyTypeObject* function_type() {
    if (!(function_type_object.tp_flags & Py_TPFLAGS_READY)) check(PyType_Ready(&function_type_object));
    return &function_type_object;
}

}  // namespace

Ref make_function(const FunctionDef& def, PyObject* home, PyObject* qualname) {
    if (def.params.size() > size_t(max_params) || def.optional > int(def.params.size())) {
        PyErr_Format(PyExc_SystemError, "function %U: %zu parameters (at most %zd), %d of them optional", qualname,
                     def.params.size(), max_params, def.optional);
        throw PyError{};
    }
    PyTypeObject* type = function_type();
    PyObject* globals = PyModule_GetDict(home);
    Ref builtins = builtins_of(globals);
    Ref params = Ref::steal(PyTuple_New(Py_ssize_t(def.params.size())));
    for (size_t i = 0; i < def.params.size(); ++i)
        PyTuple_SET_ITEM(params.get(), Py_ssize_t(i), Py_NewRef(intern(def.params[i])));
    Ref defaults = none();
    if (def.optional > 0) {
        defaults = Ref::steal(PyTuple_New(def.optional));
        for (int i = 0; i < def.optional; ++i) PyTuple_SET_ITEM(defaults.get(), i, Py_NewRef(Py_None));
    }
    Ref annotations = Ref::steal(PyDict_New());
    for (const auto& [key, text] : def.annotations) {
        Ref value = Ref::steal(PyUnicode_FromString(text));
        check(PyDict_SetItemString(annotations.get(), key, value.get()));
    }
    Ref doc = def.doc ? Ref::steal(PyUnicode_FromString(def.doc)) : none();
    PyObject* module = PyDict_GetItemString(globals, "__name__");
    Ref module_name = module ? Ref::borrow(module) : none();
    Ref trace_name = PyUnicode_Check(module_name.get())
                         ? Ref::steal(PyUnicode_FromFormat("%U.%U", module_name.get(), qualname))
                         : Ref::borrow(qualname);

    PyObject* obj = PyType_GenericAlloc(type, 0);
    if (obj == nullptr) throw PyError{};
    Ref result = Ref::steal(obj);
    FunctionObject* f = as_function(obj);
    PyObject_GC_UnTrack(obj);
    f->vectorcall = function_vectorcall;
    f->impl = def.impl;
    f->data = def.data;
    f->home = Py_NewRef(home);
    f->globals = Py_NewRef(globals);
    f->builtins = builtins.release();
    f->params = params.release();
    f->name = Py_NewRef(intern(def.name));
    f->qualname = Py_NewRef(qualname);
    f->module = module_name.release();
    f->doc = doc.release();
    f->defaults = defaults.release();
    f->annotations = annotations.release();
    f->dict = nullptr;
    f->trace_name = trace_name.release();
    f->code = nullptr;
    f->weakrefs = nullptr;
    f->arg_errors = def.arg_errors;
    f->def_name = def.name;
    PyObject_GC_Track(obj);
    return result;
}

}  // namespace zolv
