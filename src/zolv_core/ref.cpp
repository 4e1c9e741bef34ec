#include "zolv_core/ref.hpp"

#include <cstdint>
#include <vector>

namespace zolv {
namespace {

// Open addressing keyed by the literal's address: every stream call and
// attribute access goes through here, so the lookup must cost next to nothing.
// The same text at two addresses simply interns to the same object twice.
struct InternTable {
    struct Slot {
        const char* key = nullptr;
        PyObject* name = nullptr;
    };
    std::vector<Slot> slots = std::vector<Slot>(1024);
    size_t used = 0;

    static size_t hash(const char* key) { return size_t(reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull >> 20); }

    Slot& find(const char* key) {
        size_t mask = slots.size() - 1;
        for (size_t i = hash(key) & mask;; i = (i + 1) & mask)
            if (slots[i].key == key || slots[i].key == nullptr) return slots[i];
    }

    void grow() {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        for (const Slot& slot : old)
            if (slot.key != nullptr) find(slot.key) = slot;
    }
};

}  // namespace

PyObject* intern(const char* text) {
    static InternTable table;
    InternTable::Slot& slot = table.find(text);
    if (slot.key != nullptr) return slot.name;
    PyObject* name = PyUnicode_InternFromString(text);
    if (name == nullptr) throw PyError{};
    if (2 * (table.used + 1) > table.slots.size()) {
        table.grow();
        table.find(text) = {text, name};
    } else {
        slot = {text, name};
    }
    ++table.used;
    return name;
}

}  // namespace zolv
