// The string table compiled into the library; the instance handle is not needed to find it.
#include "platform/string_resources.h"

#include "platform/text.h"
#include "resources/resource_ids.h"

namespace {
struct StringResource {
    UINT id;
    const char* text;
};

constexpr StringResource kStringTable[] = {
#define GROX_STRING(id, text) {id, text},
#include "resources/strings.inc"
#undef GROX_STRING
};
}  // namespace

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int bufferMax) {
    if (buffer == nullptr || bufferMax <= 0) return 0;
    buffer[0] = '\0';
    for (const StringResource& entry : kStringTable) {
        if (entry.id != id) continue;
        lstrcpynA(buffer, entry.text, bufferMax);
        int length = 0;
        while (buffer[length] != '\0') ++length;
        return length;
    }
    return 0;
}
