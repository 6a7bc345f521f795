// The 1 MB real-mode address space. Conventional memory is a plain array; the video
// windows A0000h-BFFFFh belong to the fitted adapter (unclaimed parts read FFh, as an
// empty bus does); C0000h-FFFFFh is ROM: readable, writes are lost.
#include "pc/memory.h"

#include <cstring>

#include "pc/bios_data.h"
#include "pc/parallel_registers.h"
#include "pc/power_on.h"
#include "pc/serial_registers.h"
#include "pc/video_adapter.h"

namespace pc {
namespace {

constexpr uint32_t memory_size = 0x100000;
constexpr uint32_t video_start = 0xA0000;
constexpr uint32_t rom_start = 0xC0000;

uint8_t ram[memory_size];

// Real mode with the A20 line off: addresses past 1 MB wrap round to 0.
uint32_t wrap(uint32_t linear) { return linear & (memory_size - 1); }

}  // namespace

uint8_t peek8(uint16_t segment, uint16_t offset) {
    uint32_t linear = wrap(linear_address(segment, offset));
    if (linear >= video_start && linear < rom_start) {
        return video_window(linear) ? video_memory_read(linear) : 0xFF;
    }
    return ram[linear];
}

uint16_t peek16(uint16_t segment, uint16_t offset) {
    // The second byte wraps inside the segment, as on the 8086.
    return uint16_t(peek8(segment, offset) | (peek8(segment, uint16_t(offset + 1)) << 8));
}

void poke8(uint16_t segment, uint16_t offset, uint8_t value) {
    uint32_t linear = wrap(linear_address(segment, offset));
    if (linear >= video_start && linear < rom_start) {
        if (video_window(linear)) video_memory_write(linear, value);
        return;
    }
    if (linear >= rom_start) return;
    ram[linear] = value;
}

void poke16(uint16_t segment, uint16_t offset, uint16_t value) {
    poke8(segment, offset, uint8_t(value));
    poke8(segment, uint16_t(offset + 1), uint8_t(value >> 8));
}

void poke_block(uint16_t segment, uint16_t offset, const uint8_t* src, uint16_t count) {
    uint32_t left = count;
    while (left > 0) {
        // One span stays inside the segment and inside one of RAM, the video windows and ROM.
        const uint32_t linear = wrap(linear_address(segment, offset));
        const uint32_t region_end = linear < video_start ? video_start : linear < rom_start ? rom_start : memory_size;
        uint32_t span = 0x10000 - uint32_t(offset);
        if (span > left) span = left;
        if (span > region_end - linear) span = region_end - linear;
        if (linear < video_start) {
            std::memcpy(ram + linear, src, span);
        } else if (linear < rom_start) {
            video_memory_write_block(linear, src, span);
        }
        src += span;
        offset = uint16_t(offset + span);
        left -= span;
    }
}

uint8_t* memory_pointer(uint16_t segment, uint16_t offset, uint32_t count) {
    uint32_t linear = linear_address(segment, offset);
    if (linear > memory_size || count > memory_size - linear) return nullptr;
    return ram + linear;
}

void get_interrupt_vector(uint8_t n, uint16_t& segment, uint16_t& offset) {
    offset = uint16_t(ram[n * 4] | (ram[n * 4 + 1] << 8));
    segment = uint16_t(ram[n * 4 + 2] | (ram[n * 4 + 3] << 8));
}

void memory_power_on() {
    std::memset(ram, 0, sizeof ram);
    // Every vector points at the ROM's IRET until a part installs its own.
    for (int n = 0; n < 256; ++n) {
        ram[n * 4] = uint8_t(dummy_handler_offset);
        ram[n * 4 + 1] = uint8_t(dummy_handler_offset >> 8);
        ram[n * 4 + 2] = uint8_t(dummy_handler_segment);
        ram[n * 4 + 3] = uint8_t(dummy_handler_segment >> 8);
    }
    ram[linear_address(dummy_handler_segment, dummy_handler_offset)] = 0xCF;  // IRET
    // Reset vector, BIOS date and the model byte FCh (AT class).
    ram[linear_address(0xF000, 0xFFF0)] = 0xEA;
    std::memcpy(ram + linear_address(0xF000, 0xFFF5), "01/10/84", 8);
    ram[linear_address(0xF000, 0xFFFE)] = 0xFC;

    set_bda16(bda_serial_ports, com1_base);
    set_bda16(bda_serial_ports + 2, com2_base);
    set_bda16(bda_printer_ports, lpt1_base);
    set_bda16(bda_printer_ports + 2, lpt2_base);
    set_bda16(bda_printer_ports + 4, lpt3_base);
    // Equipment word: three printers (bits 15-14), two serial ports (bits 11-9),
    // a maths coprocessor absent, diskette fitted; the video bits are the adapter's.
    set_bda16(bda_equipment, (3 << 14) | (2 << 9) | 0x0001);
    set_bda16(bda_memory_size, 640);
    for (uint16_t i = 0; i < 3; ++i) set_bda8(uint16_t(bda_printer_time_outs + i), 0x14);
    for (uint16_t i = 0; i < 4; ++i) set_bda8(uint16_t(bda_serial_time_outs + i), 0x01);
}

}  // namespace pc
