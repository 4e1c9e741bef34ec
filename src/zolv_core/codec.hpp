// The declarative codec engine.
//
// A structure is a table of fields. The generic _read, _write__seq, _check and
// _fetch_instances walk that table in order, doing for each field what a
// generated Kaitai Struct codec does: stream calls on self._io (looked up afresh
// for every call), enumerations through KaitaiStream.resolve_enum, children built
// and read, lengths and counts checked with ConsistencyError(name, found, expected).
// A structure that departs from the template replaces one method, or one field's
// handling (Wire::Custom), with a small function of its own.
#pragma once
#include "zolv_core/classes.hpp"
#include "zolv_core/objects.hpp"

#include <array>

namespace zolv::codec {

// A value computed at call time from the object (c.self()), e.g. a count.
using Expr = Ref (*)(const Call& c);

enum class Wire : unsigned char {
    U1, U2le, U4le, S4le, U4be,
    Bits,       // read_bits_int_be(size) / write_bits_int_be(size, v)
    Bytes,      // read_bytes(size or size_expr) / write_bytes
    BytesFull,  // read_bytes_full / write_bytes, then the end-of-stream test
    Child,      // a structure of its own, built and read in place
    Custom,     // the field's own functions (FieldOps)
};

enum class Conv : unsigned char {
    Raw,    // stored as the reader returns it
    Enum,   // KaitaiStream.resolve_enum(type, raw); written as .value
    Bool,   // raw != 0; written as int(value)
    Ascii,  // bytes.decode("ASCII"); written as text.encode("ASCII")
};

enum class Repeat : unsigned char { No, Fixed, Expr, Eos };

struct Field;

// Per-field functions of a Wire::Custom field; any may be null (does nothing).
struct FieldOps {
    void (*read)(const Call&, const Field&);
    void (*write)(const Call&, const Field&);
    void (*check)(const Call&, const Field&);
    void (*fetch)(const Call&, const Field&);
};

// A parameter handed to a child built by another module's class, and checked
// against the child's attribute of the same name.
struct ChildParam {
    const char* name;
    Expr value;
};

struct Field {
    const char* name;
    Wire wire;
    int size = 0;                  // Bits: width in bits; Bytes: byte count
    Conv conv = Conv::Raw;
    const char* type = nullptr;    // enumeration or child class: dotted path from a module global
    bool foreign = false;          // child of another module: built as type(params..., io)
    std::array<ChildParam, 2> params = {};
    Repeat repeat = Repeat::No;
    int count = 0;                 // Repeat::Fixed
    Expr count_expr = nullptr;     // Repeat::Expr
    Expr size_expr = nullptr;      // Bytes of a computed size; a Child read within that size
    Expr when = nullptr;           // the field exists only when this is true
    const FieldOps* ops = nullptr; // Wire::Custom
    // A read value below `min` raises the runtime's ValidationLessThanError
    // naming `min_path`, the field's place in the description ("/seq/1").
    long min = 0;
    const char* min_path = nullptr;

    // Modifiers, so that a table line reads like the field's description.
    constexpr Field times(int n) const { Field f = *this; f.repeat = Repeat::Fixed; f.count = n; return f; }
    constexpr Field times(Expr n) const { Field f = *this; f.repeat = Repeat::Expr; f.count_expr = n; return f; }
    constexpr Field until_eof() const { Field f = *this; f.repeat = Repeat::Eos; return f; }
    constexpr Field only_if(Expr e) const { Field f = *this; f.when = e; return f; }
    constexpr Field within(Expr n) const { Field f = *this; f.size_expr = n; return f; }
    constexpr Field at_least(long n, const char* path) const { Field f = *this; f.min = n; f.min_path = path; return f; }
};

constexpr Field u1(const char* name) { return {name, Wire::U1}; }
constexpr Field u2le(const char* name) { return {name, Wire::U2le}; }
constexpr Field u4le(const char* name) { return {name, Wire::U4le}; }
constexpr Field s4le(const char* name) { return {name, Wire::S4le}; }
constexpr Field u4be(const char* name) { return {name, Wire::U4be}; }
constexpr Field bits(const char* name, int width) { return {name, Wire::Bits, width}; }
constexpr Field flag(const char* name) { return {name, Wire::Bits, 1, Conv::Bool}; }
constexpr Field enum_u1(const char* name, const char* type) { return {name, Wire::U1, 0, Conv::Enum, type}; }
constexpr Field enum_bits(const char* name, int width, const char* type) {
    return {name, Wire::Bits, width, Conv::Enum, type};
}
constexpr Field bytes(const char* name, int n) { return {name, Wire::Bytes, n}; }
constexpr Field bytes(const char* name, Expr n) {
    Field f{name, Wire::Bytes};
    f.size_expr = n;
    return f;
}
constexpr Field bytes_full(const char* name) { return {name, Wire::BytesFull}; }
constexpr Field ascii(const char* name, int n) { return {name, Wire::Bytes, n, Conv::Ascii}; }
constexpr Field ascii_full(const char* name) { return {name, Wire::BytesFull, 0, Conv::Ascii}; }
// A child of this module: built as type(self._io, self, self._root).
constexpr Field child(const char* name, const char* type) { return {name, Wire::Child, 0, Conv::Raw, type}; }
// A child of another module: built as type(params..., self._io).
constexpr Field foreign_child(const char* name, const char* type, ChildParam p0 = {}, ChildParam p1 = {}) {
    return {name, Wire::Child, 0, Conv::Raw, type, true, {p0, p1}};
}
constexpr Field custom(const char* name, const FieldOps* ops) {
    Field f{name, Wire::Custom};
    f.ops = ops;
    return f;
}

enum class Root : unsigned char {
    OwnWhenFalse,  // a top-level class: a false root makes the object its own root
    AsGiven,       // a nested record: the root stored exactly as passed
};

struct Struct {
    const char* path;                 // this class: dotted path from a module global
    std::vector<const char*> params;  // structure parameters, before _io
    Root root;
    std::vector<Field> fields;
    // Departures: a method of the structure's own replaces the generic one.
    Impl read = nullptr, fetch = nullptr, write = nullptr, check = nullptr;
};

// The five methods of a structure, in namespace order:
// __init__, _read, _fetch_instances, _write__seq, _check.
std::array<FunctionDef, 5> methods(const Struct& s);

// The generic steps, for departures that reuse them.
void read_field(const Call& c, const Field& f);
void write_field(const Call& c, const Field& f);
void check_field(const Call& c, const Field& f);
void fetch_field(const Call& c, const Field& f);
// self.<name>.append(element) for an element already read: the list is looked
// up afresh for every entry, since the element's own read may have rebound it.
void append_to(const Call& c, const char* name, PyObject* element);
// super(<this class>, self)._write__seq(io), the class looked up at call time.
void write_base(const Call& c, const Struct& s, PyObject* io);
// raise kaitaistruct.ConsistencyError(name, found, expected): the error type
// is looked up first, then `values()` gives found and expected, as the
// interpreter evaluates that statement.
template <class Values>
[[noreturn]] void raise_consistency(const Call& c, const char* name, Values values) {
    Ref runtime = global(c, "kaitaistruct");
    Ref type = getattr(runtime.get(), "ConsistencyError");
    auto [found, expected] = values();
    Ref exc = call(type.get(), {intern(name), found.get(), expected.get()});
    raise_object(exc.get());
}
// The same with found and expected already computed.
[[noreturn]] void consistency_error(const Call& c, const char* name, PyObject* found, PyObject* expected);
// The end-of-stream test after a field that runs to the end of the stream.
void require_eof(const Call& c, const char* name);

// Reads of an attribute of the object: self.<name>.
inline Ref attr(const Call& c, const char* name) { return getattr(c.self(), name); }

// `self.<name> - k` and `self.<name> > k` with the interpreter's arithmetic:
// the usual sizes and tests computed from a structure parameter.
inline Ref attr_minus(const Call& c, const char* name, long k) {
    Ref value = attr(c, name);
    Ref amount = integer(k);
    return Ref::steal(PyNumber_Subtract(value.get(), amount.get()));
}
inline Ref attr_above(const Call& c, const char* name, long k) {
    Ref value = attr(c, name);
    Ref bound = integer(k);
    return Ref::steal(PyObject_RichCompare(value.get(), bound.get(), Py_GT));
}

}  // namespace zolv::codec
