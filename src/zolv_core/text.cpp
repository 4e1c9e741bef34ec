/*
 * Builds the delegating __str__: the FunctionDef's data carries the print function's name, which
 * is looked up and called with self on each call.
 */
#include "zolv_core/text.hpp"

#include "zolv_core/objects.hpp"

namespace zolv {
namespace {

Ref delegated_str(const Call& c) {
    Ref print = global(c, static_cast<const char*>(c.data));
    return str_result(call(print.get(), {c.self()}));
}

}  // namespace

FunctionDef delegating_str(const char* print_function) {
    return {"__str__", {"self"}, 0, delegated_str, print_function, nullptr, {{"return", "str"}}};
}

}  // namespace zolv
