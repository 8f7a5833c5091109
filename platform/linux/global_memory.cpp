// Movable global memory on the C heap: a handle is a small record that owns the block, so a
// handle is never mistaken for the block's address.
#include "platform/global_memory.h"

#include <cstdlib>
#include <new>

namespace {
struct GlobalBlock {
    void* memory;
    int lockCount;
};
}  // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
    auto* block = new (std::nothrow) GlobalBlock{std::malloc(bytes == 0 ? 1 : bytes), 0};
    if (block != nullptr && block->memory == nullptr) {
        delete block;
        return nullptr;
    }
    return block;
}

LPVOID GlobalLock(HGLOBAL memory) {
    if (memory == nullptr) return nullptr;
    auto* block = static_cast<GlobalBlock*>(memory);
    ++block->lockCount;
    return block->memory;
}

BOOL GlobalUnlock(HGLOBAL memory) {
    if (memory == nullptr) return 0;
    auto* block = static_cast<GlobalBlock*>(memory);
    if (block->lockCount > 0) --block->lockCount;
    return block->lockCount > 0;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    if (memory == nullptr) return nullptr;
    auto* block = static_cast<GlobalBlock*>(memory);
    std::free(block->memory);
    delete block;
    return nullptr;
}
