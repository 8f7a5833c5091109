// Stands in for the Windows loader's call of DllMain: runs once when the library is loaded
// and hands over the library's base address as its instance handle.
#include <dlfcn.h>

#include "platform/module_entry.h"

namespace {
__attribute__((constructor)) void OnLibraryLoad() {
    Dl_info info{};
    HINSTANCE instance = nullptr;
    if (dladdr(reinterpret_cast<void*>(&OnLibraryLoad), &info) != 0) instance = info.dli_fbase;
    DllMain(instance, DLL_PROCESS_ATTACH, nullptr);
}
}  // namespace
