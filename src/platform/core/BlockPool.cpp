#include "platform/core/BlockPool.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace hr::blockpool {
namespace {

// A chunk is aligned to its size, so a block finds its chunk by masking its address. Its header
// takes the first line; the blocks follow, line-aligned when their size is a multiple of 64.
// Chunks are cut from larger regions and an empty one serves any size next, so memory that one
// scene's things freed goes to the next scene's, whatever their sizes. Where the system allows,
// an empty chunk's pages are handed back until it is used again: what a scene freed is then
// free for everything else too (the next scene's textures, say).
constexpr std::size_t kChunkBytes = 16 * 1024;
constexpr std::size_t kRegionBytes = 32 * kChunkBytes;
constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kClasses = kLargestPooled / kGranule + 1;
constexpr std::align_val_t kLargeAlign{64};

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass;

struct Chunk {
    SizeClass* owner;
    FreeBlock* free = nullptr;  // freed blocks, the last freed first
    char* next;                 // the part never handed out yet
    uint32_t live = 0;          // blocks handed out and not freed
    Chunk* prevOpen = nullptr;  // neighbours in the owner's list of chunks with room
    Chunk* nextOpen = nullptr;
    bool open = false;
};
static_assert(sizeof(Chunk) <= kHeaderBytes);

struct SizeClass {
    std::size_t blockBytes = 0;
    Chunk* open = nullptr;   // chunks with room; new blocks come from the first
    Chunk* spare = nullptr;  // one empty chunk kept back, so a block made and freed every frame
                             // does not take and give back a chunk each time
};

struct Pools {
    // Objects are made on the game's thread, but a test or tool may run worlds on others.
    std::mutex mutex;
    std::array<SizeClass, kClasses> classes;
    std::vector<Chunk*> emptyChunks;
    char* regionNext = nullptr;  // the uncut rest of the newest region
    char* regionEnd = nullptr;
    Pools() {
        for (std::size_t k = 0; k < kClasses; ++k) classes[k].blockBytes = k * kGranule;
    }
};

Pools& pools() {
    // Never destroyed: a block may be freed during exit, after other statics are gone.
    static auto* p = new Pools;
    return *p;
}

constexpr std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

char* chunkEnd(Chunk* c) { return reinterpret_cast<char*>(c) + kChunkBytes; }

bool hasRoom(const SizeClass& s, Chunk* c) {
    return c->free || static_cast<std::size_t>(chunkEnd(c) - c->next) >= s.blockBytes;
}

void linkOpen(SizeClass& s, Chunk* c) {
    c->open = true;
    c->prevOpen = nullptr;
    c->nextOpen = s.open;
    if (s.open) s.open->prevOpen = c;
    s.open = c;
}

void unlinkOpen(SizeClass& s, Chunk* c) {
    c->open = false;
    if (c->prevOpen) c->prevOpen->nextOpen = c->nextOpen;
    if (c->nextOpen) c->nextOpen->prevOpen = c->prevOpen;
    if (s.open == c) s.open = c->nextOpen;
    c->prevOpen = c->nextOpen = nullptr;
}

Chunk* newChunk(Pools& p, SizeClass& s) {
    if (Chunk* spare = s.spare) {
        s.spare = nullptr;
        return spare;
    }
    void* memory;
    if (!p.emptyChunks.empty()) {
        memory = p.emptyChunks.back();
        p.emptyChunks.pop_back();
    } else {
        if (p.regionNext == p.regionEnd) {
            p.regionNext = static_cast<char*>(::operator new (kRegionBytes, std::align_val_t{kChunkBytes}));
            p.regionEnd = p.regionNext + kRegionBytes;
        }
        memory = p.regionNext;
        p.regionNext += kChunkBytes;
    }
    auto* c = ::new (memory) Chunk{};
    c->owner = &s;
    c->next = static_cast<char*>(memory) + kHeaderBytes;
    return c;
}

}  // namespace

void* allocate(std::size_t size) {
    if (!HR_POOL_BLOCKS || size == 0 || size > kLargestPooled) return ::operator new(size, kLargeAlign);
    Pools& p = pools();
    std::lock_guard<std::mutex> lock(p.mutex);
    SizeClass& s = p.classes[classOf(size)];
    if (!s.open) linkOpen(s, newChunk(p, s));
    Chunk* c = s.open;
    void* block;
    if (FreeBlock* b = c->free) {
        c->free = b->next;
        block = b;
    } else {
        block = c->next;
        c->next += s.blockBytes;
    }
    ++c->live;
    if (!hasRoom(s, c)) unlinkOpen(s, c);
    return block;
}

void release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!HR_POOL_BLOCKS || size == 0 || size > kLargestPooled) {
        ::operator delete(block, kLargeAlign);
        return;
    }
    Pools& p = pools();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto* c = reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunkBytes - 1));
    SizeClass& s = *c->owner;
    c->free = ::new (block) FreeBlock{c->free};
    --c->live;
    if (!c->open) linkOpen(s, c);
    if (c->live > 0) return;
    // An empty chunk is cut afresh, in address order, when it is used again: as this size's
    // spare, or else by whichever size needs a chunk next.
    unlinkOpen(s, c);
    c->free = nullptr;
    c->next = reinterpret_cast<char*>(c) + kHeaderBytes;
    if (!s.spare) {
        s.spare = c;
        return;
    }
    c->~Chunk();
    p.emptyChunks.push_back(c);
#if defined(__linux__)
    // The chunk is rebuilt from nothing when it is taken again, so its contents may go.
    madvise(static_cast<void*>(c), kChunkBytes, MADV_DONTNEED);
#endif
}

}  // namespace hr::blockpool
