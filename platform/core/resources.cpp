// Resource lookup in the program's resource table.
#include <cstring>

#include "platform/internal.h"

namespace platform {

static bool SameName(LPCSTR a, LPCSTR b) {
    // Integer identifiers compare by value and names compare by their text.
    if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
    return std::strcmp(a, b) == 0;
}

const void* FindResourceData(HINSTANCE instance, ResourceEntry::Kind kind, LPCSTR name) {
    const ResourceTable* table = ResourcesOf(instance);
    if (table == nullptr || name == nullptr) return nullptr;
    // Scans in table order; the first entry matching both kind and name wins, so a later duplicate
    // is never returned.
    for (int i = 0; i < table->count; ++i) {
        const ResourceEntry& entry = table->entries[i];
        if (entry.kind == kind && SameName(entry.name, name)) return entry.data;
    }
    return nullptr;
}

}  // namespace platform
