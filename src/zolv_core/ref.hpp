// Owning references and the one error model of the core.
//
// A C-API call that fails leaves the Python exception set; the core then throws
// PyError, a marker with no payload. Every entry point from the interpreter
// (function trampoline, slots, getters and setters, module exec) is noexcept and
// catches it through guarded() to return NULL / -1, so no C++ exception ever
// crosses into the interpreter and no Python error is lost.
#pragma once
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <new>
#include <utility>

namespace zolv {

struct PyError {};

// Move-only owner of one strong reference (or of nothing).
class Ref {
public:
    Ref() = default;
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            PyObject* old = std::exchange(p_, std::exchange(other.p_, nullptr));
            Py_XDECREF(old);
        }
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Py_XDECREF(p_); }

    // Takes over a new reference; NULL means the call that made it failed.
    static Ref steal(PyObject* p) {
        if (p == nullptr) throw PyError{};
        Ref r;
        r.p_ = p;
        return r;
    }
    // Adds a reference to a borrowed pointer, which must not be NULL.
    static Ref borrow(PyObject* p) noexcept {
        Py_INCREF(p);
        Ref r;
        r.p_ = p;
        return r;
    }

    PyObject* get() const noexcept { return p_; }
    PyObject* release() noexcept { return std::exchange(p_, nullptr); }
    explicit operator bool() const noexcept { return p_ != nullptr; }

private:
    PyObject* p_ = nullptr;
};

// A C-API status code: negative means the Python error is set.
inline int check(int status) {
    if (status < 0) throw PyError{};
    return status;
}

inline Ref none() { return Ref::borrow(Py_None); }

// The interpreter's truth test.
inline bool truth(PyObject* value) { return check(PyObject_IsTrue(value)) != 0; }

// An interned text for a C string; cached for the life of the process.
PyObject* intern(const char* text);

// Runs fn and turns any C++ exception into the Python error it stands for.
// Returns false when the Python error is set.
template <class Fn>
bool guarded(Fn&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (const PyError&) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "error return without exception set");
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (...) {
        PyErr_SetString(PyExc_SystemError, "unexpected C++ exception");
    }
    return false;
}

}  // namespace zolv
