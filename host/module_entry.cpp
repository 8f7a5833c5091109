// The library entry point: records the instance handle, whatever the reason it is called
// for, and does nothing else; the work area is made and freed only at the host's request.
#include "host/module_state.h"
#include "platform/module_entry.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
    grox::moduleState.instance = instance;
    return 1;
}
