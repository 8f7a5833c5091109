// Movable global memory whose allocations fail on request. Elsewhere a block on the C heap
// behind a handle of its own; on Windows the real GlobalAlloc does the allocating, and the
// fake takes the place of its import entry, through which every call of it goes.
#include "platform/global_memory.h"

#include <cstdlib>

#include "fakes/fake_platform.h"

namespace {
int allocationsToFail = 0;
int blocksHeld = 0;

bool FailThisAllocation() {
    if (allocationsToFail == 0) return false;
    --allocationsToFail;
    return true;
}
}  // namespace

namespace grox::fake {
void FailAllocations(int count) { allocationsToFail = count; }
int BlocksHeld() { return blocksHeld; }
}  // namespace grox::fake

#ifdef _WIN32
namespace {
HGLOBAL WINAPI FakeGlobalAlloc(UINT flags, SIZE_T bytes) {
    if (FailThisAllocation()) return nullptr;
    static const auto realGlobalAlloc = reinterpret_cast<decltype(&GlobalAlloc)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GlobalAlloc")));
    HGLOBAL memory = realGlobalAlloc(flags, bytes);
    if (memory != nullptr) ++blocksHeld;
    return memory;
}

HGLOBAL WINAPI FakeGlobalFree(HGLOBAL memory) {
    static const auto realGlobalFree = reinterpret_cast<decltype(&GlobalFree)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GlobalFree")));
    if (memory != nullptr) --blocksHeld;
    return realGlobalFree(memory);
}
}  // namespace

extern "C" {
decltype(&GlobalAlloc) __imp_GlobalAlloc = FakeGlobalAlloc;
decltype(&GlobalFree) __imp_GlobalFree = FakeGlobalFree;
}
#else
namespace {
struct Block {
    void* memory;
    int lockCount;
};
}  // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
    if (FailThisAllocation()) return nullptr;
    ++blocksHeld;
    return new Block{std::malloc(bytes), 0};
}

LPVOID GlobalLock(HGLOBAL memory) {
    auto* block = static_cast<Block*>(memory);
    ++block->lockCount;
    return block->memory;
}

BOOL GlobalUnlock(HGLOBAL memory) {
    auto* block = static_cast<Block*>(memory);
    --block->lockCount;
    return block->lockCount > 0;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    auto* block = static_cast<Block*>(memory);
    if (block->lockCount != 0) std::abort();  // the module unlocks before it frees
    std::free(block->memory);
    delete block;
    --blocksHeld;
    return nullptr;
}
#endif
