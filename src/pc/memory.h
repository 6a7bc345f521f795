// The 1 MB real-mode address space: conventional memory, the BIOS data area (0040h),
// the interrupt vectors, the video windows (A000h-BFFFh, handled by the fitted adapter)
// and the ROM (F000h, holding the 8x8 font at F000:FA6E).
#pragma once
#include <cstdint>

namespace pc {

constexpr uint32_t linear_address(uint16_t segment, uint16_t offset) {
    return (uint32_t(segment) << 4) + offset;
}

uint8_t peek8(uint16_t segment, uint16_t offset);
uint16_t peek16(uint16_t segment, uint16_t offset);
void poke8(uint16_t segment, uint16_t offset, uint8_t value);
void poke16(uint16_t segment, uint16_t offset, uint16_t value);
// count bytes from src to segment:offset on, as REP MOVSB does (the offset wraps inside the
// segment): the same result as count poke8 calls, with the video window resolved once per
// span instead of once per byte.
void poke_block(uint16_t segment, uint16_t offset, const uint8_t* src, uint16_t count);

// Direct pointer into plain memory (not the video windows); for reading tables such as
// the ROM font or the environment block. `count` bytes from there stay inside the 1 MB.
uint8_t* memory_pointer(uint16_t segment, uint16_t offset, uint32_t count = 1);

// IBM's dummy interrupt handler, an IRET in the system ROM: where every vector points until
// a part installs its own (the model's BIOS and DOS services answer without one).
constexpr uint16_t dummy_handler_segment = 0xF000;
constexpr uint16_t dummy_handler_offset = 0xFF53;

// Interrupt vector n as segment:offset (0000:n*4).
void get_interrupt_vector(uint8_t n, uint16_t& segment, uint16_t& offset);

}  // namespace pc
