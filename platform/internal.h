// What the parts of the window layer share among themselves. Not for the program.
#pragma once

#include "platform/platform.h"

namespace platform {

// A module instance names the resource table of the program that started the
// layer: the handle is the table's address.
inline const ResourceTable* ResourcesOf(HINSTANCE instance) {
    return reinterpret_cast<const ResourceTable*>(instance);
}
inline HINSTANCE InstanceOf(const ResourceTable* table) {
    return reinterpret_cast<HINSTANCE>(const_cast<ResourceTable*>(table));
}

// The data of a resource of the given kind and name (an integer resource or a
// text name, compared exactly), or nullptr.
const void* FindResourceData(HINSTANCE instance, ResourceEntry::Kind kind, LPCSTR name);

}  // namespace platform
