// The far heap: ordinary host memory, but only as much of it as the machine has left in
// conventional memory (MachineConfig.far_heap_bytes). Like DOS memory, every block costs
// whole 16-byte paragraphs plus one paragraph of bookkeeping.
#include "run/memory_blocks.h"

#include <cstdlib>

#include "pc/machine.h"

namespace {

constexpr uint32_t paragraph = 16;
uint32_t bytes_in_use = 0;

struct BlockHeader {
    uint32_t cost;
    uint32_t check;
};
constexpr uint32_t block_mark = 0x4C4D4642;  // tells a block of ours from a stray pointer

uint32_t block_cost(uint16_t size) {
    return (uint32_t(size) + paragraph - 1) / paragraph * paragraph + paragraph;
}

}  // namespace

void* alloc_far(uint16_t size) {
    uint32_t cost = block_cost(size);
    if (bytes_in_use + cost > pc::config().far_heap_bytes) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (header == nullptr) return nullptr;
    header->cost = cost;
    header->check = block_mark;
    bytes_in_use += cost;
    return header + 1;
}

bool free_far(void* block) {
    if (block == nullptr) return true;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (header->check != block_mark) return false;
    header->check = 0;
    bytes_in_use -= header->cost;
    std::free(header);
    return true;
}

uint32_t far_heap_free() {
    uint32_t limit = pc::config().far_heap_bytes;
    return bytes_in_use >= limit ? 0 : limit - bytes_in_use;
}
