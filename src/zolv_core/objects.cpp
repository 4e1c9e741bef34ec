/*
 * Wraps the C-API calls the modules make most, so that each failure throws PyError with the Python
 * error left set, and reproduces how the interpreter finds names for module code. global looks in
 * the globals dict, then in the built-ins that builtins_of derives from those same globals, and
 * raises a NameError carrying the name. global_path starts from that first name and walks
 * attributes. call and call_method go through vectorcall, and raise_object turns `raise obj` into
 * the matching Python error.
 */
#include "zolv_core/objects.hpp"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace zolv {

Ref call(PyObject* callable, std::initializer_list<PyObject*> args) {
    return Ref::steal(PyObject_Vectorcall(callable, args.begin(), args.size(), nullptr));
}

Ref call_method(PyObject* obj, const char* name, std::initializer_list<PyObject*> args) {
    // Slot 0 holds the receiver, as PyObject_VectorcallMethod wants it.
    PyObject* stack[8];
    // The receiver takes slot 0, so seven arguments fill all eight slots; three arguments give n =
    // 4.
    if (args.size() >= 8) {
        PyErr_Format(PyExc_SystemError, "call_method %s: %zu arguments (at most 7)", name, args.size());
        throw PyError{};
    }
    stack[0] = obj;
    size_t n = 1;
    for (PyObject* arg : args) stack[n++] = arg;
    // The offset flag lets the callee overwrite stack[0] for a moment, which this local array
    // permits.
    return Ref::steal(PyObject_VectorcallMethod(intern(name), stack, n | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr));
}

Ref builtins_of(PyObject* globals) {
    PyObject* found = nullptr;
    // GetItemRef gives 1, 0 or -1; only a missing key falls back to the builtins module, and an
    // error throws.
    if (check(PyDict_GetItemRef(globals, intern("__builtins__"), &found)) == 0) {
        found = PyImport_GetModule(intern("builtins"));
        if (found == nullptr) {
            if (PyErr_Occurred()) throw PyError{};
            // PyImport_GetModule returns NULL with no error set when builtins is not in
            // sys.modules.
            return Ref::steal(PyDict_New());  // no built-ins at all
        }
    }
    Ref builtins = Ref::steal(found);
    // The dict gets its own reference before the module's Ref is dropped on return.
    if (PyModule_Check(builtins.get())) return Ref::borrow(PyModule_GetDict(builtins.get()));
    return builtins;
}

namespace {
// builtins[name], for a dict or any other mapping; false when it has no such key.
bool builtin(PyObject* builtins, PyObject* key, PyObject** value) {
    if (PyDict_Check(builtins)) return check(PyDict_GetItemRef(builtins, key, value)) != 0;
    *value = PyObject_GetItem(builtins, key);
    if (*value != nullptr) return true;
    if (!PyErr_ExceptionMatches(PyExc_KeyError)) throw PyError{};
    PyErr_Clear();
    return false;
}
}  // namespace

Ref global(PyObject* globals, PyObject* builtins, const char* name) {
    PyObject* key = intern(name);
    PyObject* value = nullptr;
    // A hit hands over the new reference that GetItemRef made.
    if (check(PyDict_GetItemRef(globals, key, &value))) return Ref::steal(value);
    if (builtin(builtins, key, &value)) return Ref::steal(value);
    PyErr_Format(PyExc_NameError, "name '%U' is not defined", key);
    // The interpreter's own NameError carries the name too.
    PyObject* exc = PyErr_GetRaisedException();
    PyObject_SetAttrString(exc, "name", key);
    PyErr_SetRaisedException(exc);
    throw PyError{};
}

Ref global(PyObject* globals, const char* name) {
    Ref builtins = builtins_of(globals);
    return global(globals, builtins.get(), name);
}

void raise_object(PyObject* obj) {
    Ref value = Ref::borrow(obj);
    if (PyExceptionClass_Check(obj)) {
        value = Ref::steal(PyObject_CallNoArgs(obj));
        if (!PyExceptionInstance_Check(value.get())) {
            PyErr_Format(PyExc_TypeError, "calling %R should have returned an instance of BaseException, not %R",
                         obj, Py_TYPE(value.get()));
            throw PyError{};
        }
    } else if (!PyExceptionInstance_Check(obj)) {
        PyErr_SetString(PyExc_TypeError, "exceptions must derive from BaseException");
        throw PyError{};
    }
    // PyErr_SetObject, unlike PyErr_SetRaisedException, chains the handled exception.
    PyErr_SetObject(PyExceptionInstance_Class(value.get()), value.get());
    throw PyError{};
}

namespace {
// The pieces of a dotted path, split once per literal.
const std::vector<std::string>& split_path(const char* path) {
    // Keyed by the pointer, not the text. Entries are never removed, and references into an
    // unordered_map stay valid across rehashing, so the returned reference lasts.
    static std::unordered_map<const char*, std::vector<std::string>> cache;
    auto found = cache.find(path);
    if (found != cache.end()) return found->second;
    std::vector<std::string> parts;
    // "ZolvMessage.TimeRec" splits into "ZolvMessage" and "TimeRec"; a path without a dot gives
    // one piece.
    for (const char* p = path;;) {
        const char* dot = std::strchr(p, '.');
        parts.emplace_back(p, dot ? size_t(dot - p) : std::strlen(p));
        if (!dot) break;
        p = dot + 1;
    }
    return cache.emplace(path, std::move(parts)).first->second;
}
}  // namespace

Ref global_path(PyObject* globals, PyObject* builtins, const char* path) {
    // An undotted name never touches the cache.
    if (std::strchr(path, '.') == nullptr) return global(globals, builtins, path);
    const auto& parts = split_path(path);
    Ref obj = global(globals, builtins, parts[0].c_str());
    for (size_t i = 1; i < parts.size(); ++i) obj = getattr(obj.get(), parts[i].c_str());
    return obj;
}

}  // namespace zolv
