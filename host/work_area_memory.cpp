#include "host/work_area_memory.h"

#include "engine/work_area.h"
#include "host/settings.h"
#include "platform/global_memory.h"

namespace grox {

namespace {
HGLOBAL workAreaHandle = nullptr;
}  // namespace

int32_t OpenWorkArea() {
    ApplyFirstUseSeparators();
    if (workArea != nullptr) return 1;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, sizeof(WorkArea));
    if (handle == nullptr) return 0;
    auto* address = static_cast<WorkArea*>(GlobalLock(handle));
    if (address == nullptr) {
        GlobalFree(handle);
        return 0;
    }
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
