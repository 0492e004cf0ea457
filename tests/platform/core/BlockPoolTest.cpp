// Pooled memory for components and objects: blocks never overlap and keep what is written in
// them while others come and go, alignment holds, and blocks of one size made one after another
// lie side by side, which is what lets the frame walk read a crowd in memory order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hr {
namespace {

struct Held {
    unsigned char* block;
    std::size_t size;
    unsigned char fill;
};

bool intact(const Held& h) {
    for (std::size_t i = 0; i < h.size; ++i)
        if (h.block[i] != h.fill) return false;
    return true;
}

TEST(BlockPoolTest, BlocksKeepTheirContentsWhileOthersOfEverySizeComeAndGo) {
    // Sizes across the pooled range and past it, freed in an order unlike the one they came in.
    const std::size_t sizes[] = {1, 16, 17, 48, 64, 100, 256, 1000, 1024, 1025, 5000};
    std::vector<Held> held;
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int round = 0; round < 20000; ++round) {
        if (!held.empty() && next() % 3 == 0) {
            const size_t at = next() % held.size();
            ASSERT_TRUE(intact(held[at])) << "a block of " << held[at].size << " bytes was overwritten";
            blockpool::release(held[at].block, held[at].size);
            held[at] = held.back();
            held.pop_back();
            continue;
        }
        const std::size_t size = sizes[next() % std::size(sizes)];
        auto* block = static_cast<unsigned char*>(blockpool::allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % blockpool::kGranule, 0u);
        if (size % 64 == 0) {
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u) << size;
        }
        const auto fill = static_cast<unsigned char>(next());
        std::memset(block, fill, size);
        held.push_back({block, size, fill});
    }
    for (const Held& h : held) {
        EXPECT_TRUE(intact(h));
        blockpool::release(h.block, h.size);
    }
}

TEST(BlockPoolTest, ThingsMadeOneAfterAnotherLieSideBySide) {
#if !HR_POOL_BLOCKS
    GTEST_SKIP() << "under the address sanitizer every block comes from the global allocator";
#else
    // A size no other test or engine type uses, so the blocks come from fresh chunks.
    constexpr std::size_t kSize = 1008;
    std::vector<void*> blocks;
    for (int i = 0; i < 12; ++i) blocks.push_back(blockpool::allocate(kSize));
    int adjacent = 0;
    for (size_t i = 1; i < blocks.size(); ++i)
        if (static_cast<char*>(blocks[i]) == static_cast<char*>(blocks[i - 1]) + kSize) ++adjacent;
    // A chunk holds fifteen such blocks: at most one step of the twelve crosses into the next.
    EXPECT_GE(adjacent, 10);
    for (void* b : blocks) blockpool::release(b, kSize);

    // The same holds for the objects of a world and their components.
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i) objects.push_back(&world.create("Walker"));
    int objectSteps = 0;
    for (size_t i = 1; i < objects.size(); ++i)
        if (reinterpret_cast<char*>(objects[i]) - reinterpret_cast<char*>(objects[i - 1]) ==
            static_cast<std::ptrdiff_t>(sizeof(GameObject)))
            ++objectSteps;
    EXPECT_GE(objectSteps, 6);
    for (GameObject* o : objects) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(o) % 64, 0u);
#endif
}

}  // namespace
}  // namespace hr
