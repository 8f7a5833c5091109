#include "host/work_area_memory.h"

#include <cstring>

#include "engine/work_area.h"
#include "platform/global_memory.h"

namespace grox {

namespace {
HGLOBAL workAreaHandle = nullptr;
}  // namespace

int32_t OpenWorkArea() {
    if (workArea != nullptr) return 1;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, sizeof(WorkArea));
    if (handle == nullptr) return 0;
    auto* address = static_cast<WorkArea*>(GlobalLock(handle));
    if (address == nullptr) {
        GlobalFree(handle);
        return 0;
    }
    // Every page touched now, so that the first arithmetic call does not pay its page faults.
    std::memset(address, 0, sizeof(WorkArea));
    workAreaHandle = handle;
    workArea = address;
    return 1;
}

int32_t CloseWorkArea() {
    workArea = nullptr;
    if (workAreaHandle == nullptr) return 0;
    GlobalUnlock(workAreaHandle);
    GlobalFree(workAreaHandle);
    workAreaHandle = nullptr;
    return 1;
}

}  // namespace grox
