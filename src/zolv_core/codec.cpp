#include "zolv_core/codec.hpp"

namespace zolv::codec {
namespace {

const Struct& structure(const Call& c) { return *static_cast<const Struct*>(c.data); }

Ref stream(const Call& c) { return attr(c, "_io"); }

bool at_eof(const Call& c) {
    Ref eof = call_method(stream(c).get(), "is_eof");
    return truth(eof.get());
}

// The argument of `obj.method(argument)`: the interpreter looks the method up
// before it computes the argument, so when computing it fails, a method that
// obj lacks is the error reported.
template <class Get>
Ref argument_for(PyObject* obj, const char* method, Get get) {
    try {
        return get();
    } catch (const PyError&) {
        PyObject* pending = PyErr_GetRaisedException();
        PyObject* found = PyObject_GetAttr(obj, intern(method));
        if (found == nullptr) {
            Py_XDECREF(pending);
            throw;
        }
        Py_DECREF(found);
        PyErr_SetRaisedException(pending);
        throw;
    }
}

// The reader's result for a field, before any conversion.
Ref read_raw(const Call& c, const Field& f) {
    Ref io = stream(c);
    switch (f.wire) {
        case Wire::U1: return call_method(io.get(), "read_u1");
        case Wire::U2le: return call_method(io.get(), "read_u2le");
        case Wire::U4le: return call_method(io.get(), "read_u4le");
        case Wire::S4le: return call_method(io.get(), "read_s4le");
        case Wire::U4be: return call_method(io.get(), "read_u4be");
        case Wire::Bits: {
            Ref width = integer(f.size);
            return call_method(io.get(), "read_bits_int_be", {width.get()});
        }
        case Wire::Bytes: {
            Ref n = f.size_expr ? argument_for(io.get(), "read_bytes", [&] { return f.size_expr(c); })
                                : integer(f.size);
            return call_method(io.get(), "read_bytes", {n.get()});
        }
        case Wire::BytesFull: return call_method(io.get(), "read_bytes_full");
        default: break;
    }
    PyErr_SetString(PyExc_SystemError, "field without a reader");
    throw PyError{};
}

Ref read_value(const Call& c, const Field& f) {
    switch (f.conv) {
        case Conv::Enum: {
            // Both names are looked up before the byte is read.
            Ref kaitai_stream = global(c, "KaitaiStream");
            Ref resolve = getattr(kaitai_stream.get(), "resolve_enum");
            Ref type = global_path(c, f.type);
            Ref raw = read_raw(c, f);
            return call(resolve.get(), {type.get(), raw.get()});
        }
        case Conv::Bool: {
            Ref raw = read_raw(c, f);
            Ref zero = integer(0);
            return Ref::steal(PyObject_RichCompare(raw.get(), zero.get(), Py_NE));
        }
        case Conv::Ascii: {
            Ref raw = read_raw(c, f);
            return call_method(raw.get(), "decode", {intern("ASCII")});
        }
        case Conv::Raw: break;
    }
    return read_raw(c, f);
}

// The value as its writer takes it.
Ref wire_value(const Field& f, Ref value) {
    switch (f.conv) {
        case Conv::Enum:
            // A code without a member stays the plain integer that the read left.
            if (PyLong_CheckExact(value.get())) return value;
            return getattr(value.get(), "value");
        case Conv::Bool: return Ref::steal(PyNumber_Long(value.get()));
        case Conv::Ascii: return call_method(value.get(), "encode", {intern("ASCII")});
        case Conv::Raw: break;
    }
    return value;
}

const char* writer(const Field& f) {
    switch (f.wire) {
        case Wire::U1: return "write_u1";
        case Wire::U2le: return "write_u2le";
        case Wire::U4le: return "write_u4le";
        case Wire::S4le: return "write_s4le";
        case Wire::U4be: return "write_u4be";
        case Wire::Bits: return "write_bits_int_be";
        case Wire::Bytes:
        case Wire::BytesFull: return "write_bytes";
        default: break;
    }
    PyErr_SetString(PyExc_SystemError, "field without a writer");
    throw PyError{};
}

// io.<writer>(value): `get` fetches the field's value, after the writer's name
// as the interpreter would look it up.
template <class Get>
void write_value(const Field& f, PyObject* io, Get get) {
    const char* method = writer(f);
    Ref out = argument_for(io, method, [&] { return wire_value(f, get()); });
    if (f.wire == Wire::Bits) {
        Ref width = integer(f.size);
        call_method(io, method, {width.get(), out.get()});
    } else {
        call_method(io, method, {out.get()});
    }
}

// The stream a child reads from: the object's own, or for a sized child a
// stream over its bytes alone, read first, so that it cannot read past its size.
Ref child_stream(const Call& c, const Field& f) {
    Ref io = stream(c);
    if (!f.size_expr) return io;
    Ref n = argument_for(io.get(), "read_bytes", [&] { return f.size_expr(c); });
    Ref raw = call_method(io.get(), "read_bytes", {n.get()});
    Ref kaitai_stream = global(c, "KaitaiStream");
    Ref buffer = call(global(c, "BytesIO").get(), {raw.get()});
    return call(kaitai_stream.get(), {buffer.get()});
}

// A child built as this module builds its own records, or as another module's
// class is built: with its parameters and the stream only.
Ref make_child(const Call& c, const Field& f) {
    Ref type = global_path(c, f.type);
    if (!f.foreign) {
        Ref io = child_stream(c, f);
        Ref root = attr(c, "_root");
        return call(type.get(), {io.get(), c.self(), root.get()});
    }
    Ref args[3];
    PyObject* stack[3];
    size_t n = 0;
    for (const ChildParam& p : f.params) {
        if (p.name == nullptr) break;
        args[n] = p.value(c);
        stack[n] = args[n].get();
        ++n;
    }
    args[n] = child_stream(c, f);
    stack[n] = args[n].get();
    return Ref::steal(PyObject_Vectorcall(type.get(), stack, n + 1, nullptr));
}

// if not self.<name> >= min: raise kaitaistruct.ValidationLessThanError(min, self.<name>, self._io, path)
void check_min(const Call& c, const Field& f) {
    Ref value = attr(c, f.name);
    Ref min = integer(f.min);
    Ref valid = Ref::steal(PyObject_RichCompare(value.get(), min.get(), Py_GE));
    if (truth(valid.get())) return;
    Ref type = getattr(global(c, "kaitaistruct").get(), "ValidationLessThanError");
    Ref actual = attr(c, f.name);
    Ref io = stream(c);
    Ref path = Ref::steal(PyUnicode_FromString(f.min_path));
    raise_object(call(type.get(), {min.get(), actual.get(), io.get(), path.get()}).get());
}

// ConsistencyError(name, size() - pos(), 0): the bytes left behind a field
// that should have run to the end of the stream.
[[noreturn]] void bytes_left_error(const Call& c, const char* name) {
    raise_consistency(c, name, [&] {
        Ref size = call_method(stream(c).get(), "size");
        Ref pos = call_method(stream(c).get(), "pos");
        return std::pair{Ref::steal(PyNumber_Subtract(size.get(), pos.get())), integer(0)};
    });
}

// The list and the append method of `self.<name>.append(...)`, looked up as
// that statement evaluates them: before its argument.
class ListAppend {
public:
    ListAppend(const Call& c, const char* name) : list_(attr(c, name)) {
        if (!PyList_CheckExact(list_.get())) method_ = getattr(list_.get(), "append");
    }
    void operator()(PyObject* element) const {
        if (method_)
            call(method_.get(), {element});
        else
            check(PyList_Append(list_.get(), element));
    }

private:
    Ref list_;
    Ref method_;  // empty for an exact list, whose append cannot be replaced
};

// One entry of a repeated field, in the order of the statements it stands
// for: a child is made and read, then `self.<name>.append(child)`; a plain
// value is `self.<name>.append(self._io.read_...())`, the list first.
void read_entry(const Call& c, const Field& f) {
    if (f.wire == Wire::Child) {
        Ref child = make_child(c, f);
        call_method(child.get(), "_read");
        append_to(c, f.name, child.get());
        return;
    }
    ListAppend append(c, f.name);
    append(read_value(c, f).get());
}

// A list's count, as range() takes it: an integer, never allocated up front.
Py_ssize_t repeat_count(const Call& c, const Field& f) {
    if (f.repeat == Repeat::Fixed) return f.count;
    Ref n = f.count_expr(c);
    Py_ssize_t count = PyNumber_AsSsize_t(n.get(), nullptr);
    if (count == -1 && PyErr_Occurred()) throw PyError{};
    return count;
}

Ref expected_count(const Call& c, const Field& f) {
    return f.repeat == Repeat::Fixed ? integer(f.count) : f.count_expr(c);
}

// The links of a child of this module, or the parameters of another module's.
// `element` fetches the child afresh each time, as an attribute read would.
template <class Element>
void check_child(const Call& c, const Field& f, Element element) {
    if (!f.foreign) {
        Ref root = getattr(element().get(), "_root");
        Ref own_root = attr(c, "_root");
        if (differs(root.get(), own_root.get()))
            raise_consistency(c, f.name, [&] {
                return std::pair{getattr(element().get(), "_root"), attr(c, "_root")};
            });
        Ref parent = getattr(element().get(), "_parent");
        if (differs(parent.get(), c.self()))
            raise_consistency(c, f.name, [&] {
                return std::pair{getattr(element().get(), "_parent"), Ref::borrow(c.self())};
            });
        return;
    }
    for (const ChildParam& p : f.params) {
        if (p.name == nullptr) break;
        Ref held = getattr(element().get(), p.name);
        Ref expected = p.value(c);
        if (differs(held.get(), expected.get()))
            raise_consistency(c, f.name, [&] { return std::pair{getattr(element().get(), p.name), p.value(c)}; });
    }
}

// len(<element>) (after ASCII encoding for text) against the field's fixed or
// computed size; `element` fetches the value afresh each time, as an attribute
// read would (self.<name>, or self.<name>[i] for an entry of a list).
template <class Element>
void check_size(const Call& c, const Field& f, Element element) {
    auto size_of = [&] {
        Ref value = element();
        if (f.conv == Conv::Ascii) value = call_method(value.get(), "encode", {intern("ASCII")});
        return integer(length(value.get()));
    };
    auto expected = [&] { return f.size_expr ? f.size_expr(c) : integer(f.size); };
    Ref found = size_of();
    Ref want = expected();
    if (differs(found.get(), want.get()))
        raise_consistency(c, f.name, [&] { return std::pair{size_of(), expected()}; });
}

Ref init_impl(const Call& c) {
    const Struct& s = structure(c);
    size_t np = s.params.size();
    PyObject* self = c.self();
    setattr(self, "_io", c[1 + np]);
    setattr(self, "_parent", c[2 + np]);
    PyObject* root = c[3 + np];
    if (s.root == Root::OwnWhenFalse && !truth(root)) root = self;
    setattr(self, "_root", root);
    for (size_t i = 0; i < np; ++i) setattr(self, s.params[i], c[1 + i]);
    return none();
}

Ref read_impl(const Call& c) {
    for (const Field& f : structure(c).fields) read_field(c, f);
    return none();
}

Ref fetch_impl(const Call& c) {
    for (const Field& f : structure(c).fields) fetch_field(c, f);
    return none();
}

Ref write_impl(const Call& c) {
    const Struct& s = structure(c);
    write_base(c, s, c[1]);
    for (const Field& f : s.fields) write_field(c, f);
    return none();
}

Ref check_impl(const Call& c) {
    for (const Field& f : structure(c).fields) check_field(c, f);
    return none();
}

bool present(const Call& c, const Field& f) {
    if (f.when == nullptr) return true;
    Ref test = f.when(c);
    return truth(test.get());
}

}  // namespace

void read_field(const Call& c, const Field& f) {
    if (!present(c, f)) return;
    if (f.wire == Wire::Custom) {
        if (f.ops->read) f.ops->read(c, f);
        return;
    }
    if (f.repeat == Repeat::No) {
        if (f.wire == Wire::Child) {
            // A single child is bound before it reads, so a failed read leaves it in place.
            Ref child = make_child(c, f);
            setattr(c.self(), f.name, child.get());
            call_method(child.get(), "_read");
        } else {
            Ref value = read_value(c, f);
            setattr(c.self(), f.name, value.get());
            if (f.min_path) check_min(c, f);
        }
        return;
    }
    // A list is bound first and grows as its elements are read; an element is
    // appended only once its own read has returned.
    Ref list = Ref::steal(PyList_New(0));
    setattr(c.self(), f.name, list.get());
    if (f.repeat == Repeat::Eos) {
        while (!at_eof(c)) read_entry(c, f);
        return;
    }
    Py_ssize_t n = repeat_count(c, f);
    for (Py_ssize_t i = 0; i < n; ++i) read_entry(c, f);
}

void append_to(const Call& c, const char* name, PyObject* element) { ListAppend(c, name)(element); }

void write_field(const Call& c, const Field& f) {
    if (!present(c, f)) return;
    if (f.wire == Wire::Custom) {
        if (f.ops->write) f.ops->write(c, f);
        return;
    }
    if (f.repeat == Repeat::No) {
        if (f.wire == Wire::Child) {
            // A sized child too writes in place: its check holds it to its size.
            Ref child = attr(c, f.name);
            Ref io = argument_for(child.get(), "_write__seq", [&] { return stream(c); });
            call_method(child.get(), "_write__seq", {io.get()});
            return;
        }
        Ref io = stream(c);
        write_value(f, io.get(), [&] { return attr(c, f.name); });
        if (f.wire == Wire::BytesFull) require_eof(c, f.name);
        return;
    }
    Py_ssize_t n = length(attr(c, f.name).get());
    for (Py_ssize_t i = 0; i < n; ++i) {
        if (f.repeat == Repeat::Eos && at_eof(c)) bytes_left_error(c, f.name);
        if (f.wire == Wire::Child) {
            Ref child = item(attr(c, f.name).get(), i);
            Ref io = argument_for(child.get(), "_write__seq", [&] { return stream(c); });
            call_method(child.get(), "_write__seq", {io.get()});
        } else {
            Ref io = stream(c);
            write_value(f, io.get(), [&] { return item(attr(c, f.name).get(), i); });
        }
    }
    if (f.repeat == Repeat::Eos) require_eof(c, f.name);
}

void check_field(const Call& c, const Field& f) {
    if (!present(c, f)) return;
    if (f.wire == Wire::Custom) {
        if (f.ops->check) f.ops->check(c, f);
        return;
    }
    if (f.repeat == Repeat::No) {
        if (f.wire == Wire::Bytes) check_size(c, f, [&] { return attr(c, f.name); });
        if (f.wire == Wire::Child) check_child(c, f, [&] { return attr(c, f.name); });
        return;
    }
    if (f.repeat != Repeat::Eos) {
        Ref found = integer(length(attr(c, f.name).get()));
        Ref expected = expected_count(c, f);
        if (differs(found.get(), expected.get()))
            raise_consistency(c, f.name, [&] {
                return std::pair{integer(length(attr(c, f.name).get())), expected_count(c, f)};
            });
    }
    Py_ssize_t n = length(attr(c, f.name).get());
    if (f.wire == Wire::Bytes) {
        for (Py_ssize_t i = 0; i < n; ++i) check_size(c, f, [&] { return item(attr(c, f.name).get(), i); });
        return;
    }
    if (f.wire != Wire::Child) return;
    for (Py_ssize_t i = 0; i < n; ++i) check_child(c, f, [&] { return item(attr(c, f.name).get(), i); });
}

void fetch_field(const Call& c, const Field& f) {
    if (!present(c, f)) return;
    if (f.wire == Wire::Custom) {
        if (f.ops->fetch) f.ops->fetch(c, f);
        return;
    }
    if (f.repeat == Repeat::No) {
        if (f.wire == Wire::Child) call_method(attr(c, f.name).get(), "_fetch_instances");
        return;
    }
    Py_ssize_t n = length(attr(c, f.name).get());
    if (f.wire != Wire::Child) return;
    for (Py_ssize_t i = 0; i < n; ++i) call_method(item(attr(c, f.name).get(), i).get(), "_fetch_instances");
}

void write_base(const Call& c, const Struct& s, PyObject* io) {
    Ref super_type = global(c, "super");
    Ref cls = global_path(c, s.path);
    Ref base = call(super_type.get(), {cls.get(), c.self()});
    call_method(base.get(), "_write__seq", {io});
}

void consistency_error(const Call& c, const char* name, PyObject* found, PyObject* expected) {
    raise_consistency(c, name, [&] { return std::pair{Ref::borrow(found), Ref::borrow(expected)}; });
}

void require_eof(const Call& c, const char* name) {
    if (!at_eof(c)) bytes_left_error(c, name);
}

std::array<FunctionDef, 5> methods(const Struct& s) {
    std::vector<const char*> init_params{"self"};
    init_params.insert(init_params.end(), s.params.begin(), s.params.end());
    init_params.insert(init_params.end(), {"_io", "_parent", "_root"});
    return {{
        {"__init__", init_params, 3, init_impl, &s},
        {"_read", {"self"}, 0, s.read ? s.read : read_impl, &s},
        {"_fetch_instances", {"self"}, 0, s.fetch ? s.fetch : fetch_impl, &s},
        {"_write__seq", {"self", "io"}, 1, s.write ? s.write : write_impl, &s},
        {"_check", {"self"}, 0, s.check ? s.check : check_impl, &s},
    }};
}

}  // namespace zolv::codec
