// Far-heap blocks of up to 65535 bytes. The heap is as large as the machine's conventional
// memory left for it, so that "insufficient memory" paths happen as they would on a PC.
#pragma once
#include <cstdint>

// nullptr when the heap cannot hold the block.
void* alloc_far(uint16_t size);
// False for a block the heap did not give out (it is left alone).
bool free_far(void* block);
// Bytes the heap could still give (for tests and information screens).
uint32_t far_heap_free();
