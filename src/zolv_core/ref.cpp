#include "zolv_core/ref.hpp"

#include <unordered_map>

namespace zolv {

PyObject* intern(const char* text) {
    // Keyed by the literal's address: the same text at two addresses just
    // interns to the same object twice.
    static std::unordered_map<const char*, PyObject*> cache;
    auto found = cache.find(text);
    if (found != cache.end()) return found->second;
    PyObject* name = PyUnicode_InternFromString(text);
    if (name == nullptr) throw PyError{};
    cache.emplace(text, name);
    return name;
}

}  // namespace zolv
