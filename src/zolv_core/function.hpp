// Function objects for methods and module-level functions written in C++.
//
// They behave like the functions of a compiled Python module: vectorcall; the
// attributes __name__, __qualname__, __module__, __doc__, __defaults__,
// __kwdefaults__, __annotations__, __globals__ and __code__ (so that inspect and
// typing describe them as they describe Python functions); bound like a Python
// function when read from an instance and returned as themselves when read from
// the class; every parameter by position or by keyword, with the interpreter's
// usual TypeError texts; weak references; pickled by module and qualified name;
// and a traceback entry named "module.qualname" on every exception that leaves
// them. Calls nest only as deep as the recursion limit and the thread's stack
// allow: past either, RecursionError.
#pragma once
#include "zolv_core/objects.hpp"

#include <utility>
#include <vector>

namespace zolv {

// What an implementation receives: one argument per parameter (defaults filled
// in, all borrowed and held for the whole call), the defining module, its
// globals and the definition's data.
struct Call {
    PyObject* const* args;
    PyObject* module;
    PyObject* globals;
    PyObject* builtins;  // fixed when the function was made (builtins_of its globals)
    const void* data;

    PyObject* operator[](size_t i) const { return args[i]; }
    PyObject* self() const { return args[0]; }
};

// A module global, or a dotted path from one, as the running function sees it.
inline Ref global(const Call& c, const char* name) { return global(c.globals, c.builtins, name); }
inline Ref global_path(const Call& c, const char* path) { return global_path(c.globals, c.builtins, path); }

// Returns the result, or throws PyError with the Python error set.
using Impl = Ref (*)(const Call&);

// How argument errors are worded: as the interpreter words them for Python
// functions ("f() takes 1 positional argument but 2 were given", with the
// qualified name), or as compiled extension modules commonly word them
// ("f() takes exactly 1 positional argument (2 given)", with the plain name).
enum class ArgErrors : unsigned char { Interpreter, Compiled };

struct FunctionDef {
    const char* name;
    std::vector<const char*> params;  // a method's first parameter is "self"
    int optional = 0;                 // how many trailing parameters default to None
    Impl impl = nullptr;
    const void* data = nullptr;       // handed to impl, e.g. the codec structure
    const char* doc = nullptr;
    // Annotations as texts, in order ("return" last).
    std::vector<std::pair<const char*, const char*>> annotations = {};
    ArgErrors arg_errors = ArgErrors::Interpreter;
};

// The function object for def, defined in `module`; qualname is its full qualified name.
Ref make_function(const FunctionDef& def, PyObject* module, PyObject* qualname);

}  // namespace zolv
