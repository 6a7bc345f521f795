// The XMS driver: extended memory blocks are host buffers. Sizes count in kilobytes
// against the configured total; the driver offers no HMA and no block locking.
#include "pc/xms.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "pc/memory.h"
#include "pc/power_on.h"

namespace pc {
namespace {

namespace xms_error {
constexpr uint8_t not_implemented = 0x80;
constexpr uint8_t no_memory = 0xA0;
constexpr uint8_t no_handles = 0xA1;
constexpr uint8_t invalid_handle = 0xA2;
constexpr uint8_t source_handle = 0xA3;
constexpr uint8_t source_offset = 0xA4;
constexpr uint8_t destination_handle = 0xA5;
constexpr uint8_t destination_offset = 0xA6;
constexpr uint8_t length = 0xA7;
constexpr uint8_t odd_length = 0xA9;  // DOSBox's code; HIMEM's is not documented
}  // namespace xms_error

// Handles are 1-based slot numbers, so handle n is blocks[n - 1] and valid handles run 1 to 32;
// handle 0 is left to mean conventional memory in moves.
constexpr int handle_limit = 32;  // HIMEM.SYS's default /NUMHANDLES

// A slot is free while used is false; kilobytes is the requested size, and bytes holds kilobytes *
// 1024 zeroed bytes.
struct Block {
    bool used = false;
    uint32_t kilobytes = 0;
    std::vector<uint8_t> bytes;
};

// Driver state shared by all calls and reset by xms_power_on; a total of 0 makes xms_call fail
// every function with 80h.
std::array<Block, handle_limit> blocks;
uint32_t total_kilobytes = 0;

// Sums the sizes of used slots; if that sum ever exceeded the total, the result is 0 rather than a
// wrapped value.
uint32_t free_kilobytes() {
    uint32_t used = 0;
    for (const Block& b : blocks) {
        if (b.used) used += b.kilobytes;
    }
    return total_kilobytes - std::min(used, total_kilobytes);
}

// Handle 0, a handle above 32 or one naming an unused slot all give nullptr, which callers turn
// into their own error code.
Block* find_block(uint16_t handle) {
    if (handle == 0 || handle > handle_limit || !blocks[handle - 1].used) return nullptr;
    return &blocks[handle - 1];
}

// Failure is AX = 0 with the code in BL; the other registers keep whatever they held.
void fail(Registers& r, uint8_t error) {
    r.ax = 0;
    r.set_bl(error);
}

// One side of a move: a block with an offset, or conventional memory.
struct MoveSide {
    Block* block = nullptr;
    uint32_t offset = 0;
    uint8_t* pointer = nullptr;  // a C++ buffer
    uint32_t linear = 0;         // else this address in the PC's memory
};

// Handle 0 uses a host pointer when one is given, else reads offset as segment (high word) and
// offset (low word) and requires the move to end at or below 0x10FFF0. For a 1024-byte block,
// offset 1000 with count 30 reaches 1030 and fails with the length code; offset 1024 with count 0
// passes both checks.
uint8_t check_side(uint16_t handle, uint32_t offset, const void* pointer, uint32_t count, MoveSide& side,
                   uint8_t bad_handle, uint8_t bad_offset) {
    if (handle == 0) {
        side.pointer = static_cast<uint8_t*>(const_cast<void*>(pointer));
        if (!side.pointer) {
            side.linear = linear_address(uint16_t(offset >> 16), uint16_t(offset));
            if (side.linear + uint64_t(count) > 0x10FFF0) return xms_error::length;
        }
        return 0;
    }
    side.block = find_block(handle);
    if (!side.block) return bad_handle;
    if (offset >= side.block->bytes.size() && count > 0) return bad_offset;
    if (uint64_t(offset) + count > side.block->bytes.size()) return xms_error::length;
    side.offset = offset;
    return 0;
}

// Every source byte is read into staging before any is written, so an overlapping move within one
// block copies the original bytes. Conventional addresses are split back into segment and offset:
// linear 0x12345 gives segment 0x1000 and offset 0x2345, which is 0x12345 again.
void move_memory(const MoveSide& from, const MoveSide& to, uint32_t count) {
    std::vector<uint8_t> staging(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (from.block) {
            staging[i] = from.block->bytes[from.offset + i];
        } else if (from.pointer) {
            staging[i] = from.pointer[i];
        } else {
            uint32_t linear = from.linear + i;
            staging[i] = peek8(uint16_t(linear >> 4 & 0xF000), uint16_t(linear & 0xFFFF));
        }
    }
    if (to.block) {
        std::memcpy(to.block->bytes.data() + to.offset, staging.data(), count);
    } else if (to.pointer) {
        std::memmove(to.pointer, staging.data(), count);
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t linear = to.linear + i;
            poke8(uint16_t(linear >> 4 & 0xF000), uint16_t(linear & 0xFFFF), staging[i]);
        }
    }
}

}  // namespace

void xms_call(Registers& r) {
    if (total_kilobytes == 0) return fail(r, xms_error::not_implemented);
    switch (r.ah()) {
        case 0x00:
            r.ax = 0x0300;  // XMS 3.00
            r.bx = 0x0100;  // driver revision
            r.dx = 0x0000;  // no HMA
            break;
        // The free sum is reported as both the largest block (AX) and the total (DX), capped at
        // 0xFFFF: 70000 KB free gives AX = DX = 0xFFFF.
        case 0x08: {
            uint32_t free = free_kilobytes();
            r.ax = uint16_t(std::min<uint32_t>(free, 0xFFFF));
            r.dx = r.ax;
            r.set_bl(free == 0 ? xms_error::no_memory : 0);
            break;
        }
        // The size is checked against the free total before a slot is sought, and the slot is
        // marked used only after its buffer is allocated. A failed allocation therefore leaves it
        // free. The first free slot, blocks[0], becomes handle 1.
        case 0x09: {
            uint32_t kilobytes = r.dx;
            if (kilobytes > free_kilobytes()) return fail(r, xms_error::no_memory);
            auto slot = std::find_if(blocks.begin(), blocks.end(), [](const Block& b) { return !b.used; });
            if (slot == blocks.end()) return fail(r, xms_error::no_handles);
            try {
                slot->bytes.assign(size_t(kilobytes) * 1024, 0);
            } catch (const std::bad_alloc&) {
                return fail(r, xms_error::no_memory);
            }
            slot->used = true;
            slot->kilobytes = kilobytes;
            r.ax = 1;
            r.dx = uint16_t(slot - blocks.begin() + 1);
            break;
        }
        case 0x0A: {
            Block* block = find_block(r.dx);
            if (!block) return fail(r, xms_error::invalid_handle);
            *block = Block{};
            r.ax = 1;
            break;
        }
        // Both sides are validated before the odd-length test, so a bad handle or offset is
        // reported ahead of an odd length, and nothing is copied unless every check passes.
        case 0x0B: {
            const XmsMove* move = static_cast<const XmsMove*>(r.pointer);
            if (!move) return fail(r, xms_error::length);
            MoveSide from, to;
            if (uint8_t error =
                    check_side(move->source_handle, move->source_offset, move->source_pointer, move->length,
                               from, xms_error::source_handle, xms_error::source_offset)) {
                return fail(r, error);
            }
            if (uint8_t error = check_side(move->destination_handle, move->destination_offset,
                                           move->destination_pointer, move->length, to,
                                           xms_error::destination_handle, xms_error::destination_offset)) {
                return fail(r, error);
            }
            if (move->length & 1) return fail(r, xms_error::odd_length);
            move_memory(from, to, move->length);
            r.ax = 1;
            break;
        }
        // The lock count is always 0 because blocks cannot be locked; BL counts the free slots.
        case 0x0E: {
            Block* block = find_block(r.dx);
            if (!block) return fail(r, xms_error::invalid_handle);
            int free_handles =
                int(std::count_if(blocks.begin(), blocks.end(), [](const Block& b) { return !b.used; }));
            r.ax = 1;
            r.set_bh(0);  // lock count
            r.set_bl(uint8_t(free_handles));
            r.dx = uint16_t(block->kilobytes);
            break;
        }
        default:
            fail(r, xms_error::not_implemented);
            break;
    }
}

// Clears every slot and sets the capacity; passing 0 turns the driver off.
void xms_power_on(uint32_t kilobytes) {
    for (Block& b : blocks) b = Block{};
    total_kilobytes = kilobytes;
}

}  // namespace pc
