/*
 * Tests the far heap whose size comes from the machine configuration at boot. far_heap_free
 * reports the free bytes, alloc_far returns null when a block does not fit, and freeing every
 * block returns the free count to its start.
 */
#include "run/memory_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pc/machine.h"

namespace {

TEST(FarHeap, BlocksComeFromAHeapOfTheMachinesSize) {
    pc::MachineConfig config;
    config.far_heap_bytes = 100 * 1024;
    pc::boot(config);
    uint32_t start = far_heap_free();
    EXPECT_EQ(start, 100u * 1024);

    void* a = alloc_far(65535);
    ASSERT_NE(a, nullptr);
    std::memset(a, 0x5A, 65535);           // the whole block is usable
    // 102400 - 65535 leaves 36865 bytes, too few for another 65535-byte block, though enough for
    // 30000.
    EXPECT_EQ(alloc_far(65535), nullptr);  // a second one does not fit
    void* b = alloc_far(30000);
    ASSERT_NE(b, nullptr);
    free_far(a);
    // Freeing the first block makes room for a block of the same size again.
    void* c = alloc_far(65535);
    EXPECT_NE(c, nullptr);
    free_far(b);
    free_far(c);
    // Passing null to free_far must leave the free count unchanged.
    free_far(nullptr);
    EXPECT_EQ(far_heap_free(), start);
}

TEST(FarHeap, ASmallHeapRunsOut) {
    pc::MachineConfig config;
    config.far_heap_bytes = 4096;
    pc::boot(config);
    std::vector<void*> blocks;
    for (void* block; (block = alloc_far(1000)) != nullptr;) blocks.push_back(block);
    EXPECT_EQ(blocks.size(), 4u);  // each 1000-byte block costs 1024 with its paragraph of bookkeeping
    for (void* block : blocks) free_far(block);
}

}  // namespace
