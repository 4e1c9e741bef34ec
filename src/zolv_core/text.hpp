// Text forms: literal pieces and values joined into one text.
#pragma once
#include "zolv_core/function.hpp"

namespace zolv {

class Text {
public:
    Text() : parts_(Ref::steal(PyList_New(0))) {}

    Text& literal(const char* piece) {
        check(PyList_Append(parts_.get(), intern(piece)));
        return *this;
    }
    // Converted as format(value, "") does, right away: text stays as it is,
    // anything else uses its own __format__ with an empty format spec.
    Text& value(const Ref& value) {
        Ref text = Ref::steal(PyObject_Format(value.get(), nullptr));
        check(PyList_Append(parts_.get(), text.get()));
        return *this;
    }
    Ref join() const { return Ref::steal(PyUnicode_Join(intern(""), parts_.get())); }

private:
    Ref parts_;
};

// The result test of a __str__ that delegates to a pretty-print function:
// exactly str or None passes; anything else is TypeError.
inline Ref str_result(Ref result) {
    if (PyUnicode_CheckExact(result.get()) || result.get() == Py_None) return result;
    PyErr_Format(PyExc_TypeError, "Expected %s, got %.200s", "str", Py_TYPE(result.get())->tp_name);
    throw PyError{};
}

// A wrapper's __str__(self) that hands the object to the module-level
// function `print_function` (looked up at every call) and applies the result
// test to what it returns.
FunctionDef delegating_str(const char* print_function);

}  // namespace zolv
