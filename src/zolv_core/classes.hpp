// Classes and enumerations made as an ordinary class statement makes them.
//
// A class is described once, as a tree: its name, base, documentation text and
// its namespace members in order (methods, properties, nested classes and
// enumerations, and the five methods of a codec structure).
#pragma once
#include "zolv_core/function.hpp"

#include <span>
#include <variant>

namespace zolv {

namespace codec {
struct Struct;
}

struct EnumMember {
    const char* name;
    long value;
};

struct EnumDef {
    const char* name;
    std::span<const EnumMember> members;  // in definition order
};

struct ClassDef;

// A read-only property whose getter is a method.
struct PropertyDef {
    FunctionDef getter;
};

// The codec methods __init__, _read, _fetch_instances, _write__seq, _check.
struct CodecMethods {
    const codec::Struct* structure;
};

using Member = std::variant<const FunctionDef*, const PropertyDef*, const ClassDef*, const EnumDef*, CodecMethods>;

struct ClassDef {
    const char* name;
    const char* base;  // a module global, looked up when the class is made
    const char* doc;   // nullptr: no documentation text
    std::vector<Member> members;
};

// Makes the class, in `module`, as a class statement inside `qualprefix`
// (nullptr at module level) would: the base's metaclass, its __prepare__, then
// __module__, __qualname__, __doc__ and the members in order, then
// metaclass(name, bases, ns).
Ref make_class(const ClassDef& def, PyObject* module, PyObject* qualprefix);

// A subclass of the module global `Enum` (enum.Enum, which the module imports),
// its members item-assigned one by one into the namespace that
// EnumType.__prepare__ returns, so that they register.
Ref make_enum(const EnumDef& def, PyObject* module, PyObject* qualprefix);

}  // namespace zolv
