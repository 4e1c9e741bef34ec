// The object-identifier enumeration under a name of its own, taken once at load
// from the top-level message module.
#include "zolv_core/module.hpp"
#include "zolv_core/objects.hpp"

namespace {
using namespace zolv;

void body(ModuleBody& m) {
    m.import_names("zolv_message", 1, {"ZolvMessage"});
    Ref message = m.global("ZolvMessage");
    m.bind("ObjectIdEnum", getattr(message.get(), "ObjectIdType").get());
}
}  // namespace

ZOLV_MODULE(zolv_object_id_enum, body)
