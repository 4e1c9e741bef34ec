/*
 * Builds Python classes and enumerations from ClassDef and EnumDef trees the way a class statement
 * would. Namespace takes the metaclass from the single base's type and calls its __prepare__ with
 * the name and a one-element bases tuple. It then stores __module__, taken from the module
 * globals' __name__, and __qualname__. Members are item-assigned in order, and finish calls
 * metaclass(name, bases, ns). Nested classes and enumerations recurse through add_member, with the
 * enclosing qualname as their prefix.
 */
#include "zolv_core/classes.hpp"

#include "zolv_core/codec.hpp"
#include "zolv_core/objects.hpp"

namespace zolv {
namespace {

// With no prefix this is the bare interned name; otherwise it is "prefix.name", so prefix "Outer"
// and name "Inner" give "Outer.Inner".
Ref qualified(PyObject* prefix, const char* name) {
    if (prefix == nullptr) return Ref::borrow(intern(name));
    return Ref::steal(PyUnicode_FromFormat("%U.%s", prefix, name));
}

// ns = metaclass.__prepare__(name, bases); ns["__module__"], ns["__qualname__"].
struct Namespace {
    Ref metaclass, bases, ns;
    PyObject* name;

    Namespace(PyObject* base, const char* class_name, PyObject* globals, PyObject* qualname) {
        name = intern(class_name);
        bases = Ref::steal(PyTuple_Pack(1, base));
        metaclass = Ref::borrow(reinterpret_cast<PyObject*>(Py_TYPE(base)));
        Ref prepare = getattr(metaclass.get(), "__prepare__");
        ns = call(prepare.get(), {name, bases.get()});
        PyObject* module = nullptr;
        // A globals dict without a __name__ key raises SystemError instead of leaving __module__
        // unset.
        if (check(PyDict_GetItemRef(globals, intern("__name__"), &module)) == 0) {
            PyErr_SetString(PyExc_SystemError, "module without __name__");
            throw PyError{};
        }
        Ref module_name = Ref::steal(module);  // owned: storing it may run the namespace's own code
        set("__module__", module_name.get());
        set("__qualname__", qualname);
    }
    void set(const char* key, PyObject* value) { check(PyObject_SetItem(ns.get(), intern(key), value)); }
    // Called last, after every member has been stored in the prepared namespace.
    Ref finish() { return call(metaclass.get(), {name, bases.get(), ns.get()}); }
};

void add_member(Namespace& ns, const Member& member, PyObject* module, PyObject* qualname);

}  // namespace

Ref make_class(const ClassDef& def, PyObject* module, PyObject* qualprefix) {
    PyObject* globals = PyModule_GetDict(module);
    Ref base = global(globals, def.base);
    Ref qualname = qualified(qualprefix, def.name);
    Namespace ns(base.get(), def.name, globals, qualname.get());
    if (def.doc != nullptr) {
        Ref doc = Ref::steal(PyUnicode_FromString(def.doc));
        ns.set("__doc__", doc.get());
    }
    // Each member is stored in its listed order, and a nested class is built completely before the
    // next member is set.
    for (const Member& member : def.members) add_member(ns, member, module, qualname.get());
    return ns.finish();
}

Ref make_enum(const EnumDef& def, PyObject* module, PyObject* qualprefix) {
    PyObject* globals = PyModule_GetDict(module);
    Ref base = global(globals, "Enum");
    Ref qualname = qualified(qualprefix, def.name);
    Namespace ns(base.get(), def.name, globals, qualname.get());
    for (const EnumMember& member : def.members) {
        // Each value goes through ns.set, an item assignment on the namespace that __prepare__
        // returned, one member at a time.
        Ref value = Ref::steal(PyLong_FromLong(member.value));
        ns.set(member.name, value.get());
    }
    return ns.finish();
}

namespace {

void add_member(Namespace& ns, const Member& member, PyObject* module, PyObject* qualname) {
    auto add_function = [&](const FunctionDef& def) {
        Ref name = qualified(qualname, def.name);
        Ref function = make_function(def, module, name.get());
        ns.set(def.name, function.get());
    };
    if (auto* function = std::get_if<const FunctionDef*>(&member)) {
        add_function(**function);
    } else if (auto* property = std::get_if<const PropertyDef*>(&member)) {
        const FunctionDef& getter = (*property)->getter;
        Ref name = qualified(qualname, getter.name);
        Ref function = make_function(getter, module, name.get());
        // property(getter), stored under the getter's own name.
        Ref prop = call(reinterpret_cast<PyObject*>(&PyProperty_Type), {function.get()});
        ns.set(getter.name, prop.get());
    } else if (auto* nested = std::get_if<const ClassDef*>(&member)) {
        Ref cls = make_class(**nested, module, qualname);
        ns.set((*nested)->name, cls.get());
    } else if (auto* enumeration = std::get_if<const EnumDef*>(&member)) {
        Ref cls = make_enum(**enumeration, module, qualname);
        ns.set((*enumeration)->name, cls.get());
    } else {
        // The remaining alternative, CodecMethods: each of the structure's functions is qualified
        // and set like a plain method.
        for (const FunctionDef& def : codec::methods(*std::get<CodecMethods>(member).structure)) add_function(def);
    }
}

}  // namespace
}  // namespace zolv
