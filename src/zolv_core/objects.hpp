// Thin, throwing wrappers over the C-API calls that the modules make most.
#pragma once
#include "zolv_core/ref.hpp"

#include <initializer_list>

namespace zolv {

inline Ref getattr(PyObject* obj, const char* name) {
    return Ref::steal(PyObject_GetAttr(obj, intern(name)));
}
inline void setattr(PyObject* obj, const char* name, PyObject* value) {
    check(PyObject_SetAttr(obj, intern(name), value));
}
inline Ref integer(Py_ssize_t value) { return Ref::steal(PyLong_FromSsize_t(value)); }
inline Py_ssize_t length(PyObject* obj) {
    Py_ssize_t n = PyObject_Length(obj);
    if (n < 0) throw PyError{};
    return n;
}
inline Ref item(PyObject* seq, Py_ssize_t index) {
    Ref i = integer(index);
    return Ref::steal(PyObject_GetItem(seq, i.get()));
}
// `a != b` by the interpreter's rich comparison, then its truth value.
inline bool differs(PyObject* a, PyObject* b) {
    Ref result = Ref::steal(PyObject_RichCompare(a, b, Py_NE));
    return truth(result.get());
}

// obj(args...) with positional arguments.
Ref call(PyObject* callable, std::initializer_list<PyObject*> args);
// obj.name(args...): the method looked up when called, as the interpreter does.
Ref call_method(PyObject* obj, const char* name, std::initializer_list<PyObject*> args = {});

// The built-ins of code whose globals are `globals`, as the interpreter gives
// them to a function: the globals' __builtins__ (a module stands for its dict),
// else the interpreter's own `builtins` module. Never a caller's.
Ref builtins_of(PyObject* globals);

// A module global as a running function sees it: the module's dict, then the
// given built-ins, else NameError "name 'X' is not defined".
Ref global(PyObject* globals, PyObject* builtins, const char* name);
// The same with the built-ins that the globals give (builtins_of).
Ref global(PyObject* globals, const char* name);
// A dotted path whose first name is a module global: "ZolvMessage.TimeRec".
Ref global_path(PyObject* globals, PyObject* builtins, const char* path);

// `raise obj`: an exception instance is raised as it is, an exception class is
// called without arguments first, anything else is a TypeError; the exception
// being handled, if any, becomes the new one's __context__.
[[noreturn]] void raise_object(PyObject* obj);

}  // namespace zolv
