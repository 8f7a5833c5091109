// Movable global memory whose allocations and locks fail on request. Elsewhere a block on the C heap
// behind a handle of its own; on Windows the real GlobalAlloc does the allocating, and the
// fake takes the place of its import entry, through which every call of it goes.
#include "platform/global_memory.h"

#include <cstdlib>

#include "fakes/fake_platform.h"

namespace {
int allocationsToFail = 0;
int locksToFail = 0;
int blocksHeld = 0;

// Whether this call is one of the `*toFail` next ones that fail.
bool FailThisCall(int* toFail) {
    if (*toFail == 0) return false;
    --*toFail;
    return true;
}
}  // namespace

namespace grox::fake {
void FailAllocations(int count) { allocationsToFail = count; }
void FailLocks(int count) { locksToFail = count; }
int BlocksHeld() { return blocksHeld; }
}  // namespace grox::fake

#ifdef _WIN32
namespace {
// kernel32's own function `name`, which a fake calls once it has decided not to fail.
template <typename Function>
Function RealKernel32(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

HGLOBAL WINAPI FakeGlobalAlloc(UINT flags, SIZE_T bytes) {
    if (FailThisCall(&allocationsToFail)) return nullptr;
    static const auto realGlobalAlloc = RealKernel32<decltype(&GlobalAlloc)>("GlobalAlloc");
    HGLOBAL memory = realGlobalAlloc(flags, bytes);
    if (memory != nullptr) ++blocksHeld;
    return memory;
}

LPVOID WINAPI FakeGlobalLock(HGLOBAL memory) {
    if (FailThisCall(&locksToFail)) return nullptr;
    static const auto realGlobalLock = RealKernel32<decltype(&GlobalLock)>("GlobalLock");
    return realGlobalLock(memory);
}

HGLOBAL WINAPI FakeGlobalFree(HGLOBAL memory) {
    static const auto realGlobalFree = RealKernel32<decltype(&GlobalFree)>("GlobalFree");
    if (memory != nullptr) --blocksHeld;
    return realGlobalFree(memory);
}
}  // namespace

extern "C" {
decltype(&GlobalAlloc) __imp_GlobalAlloc = FakeGlobalAlloc;
decltype(&GlobalLock) __imp_GlobalLock = FakeGlobalLock;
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
    if (FailThisCall(&allocationsToFail)) return nullptr;
    ++blocksHeld;
    return new Block{std::malloc(bytes), 0};
}

LPVOID GlobalLock(HGLOBAL memory) {
    if (FailThisCall(&locksToFail)) return nullptr;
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
