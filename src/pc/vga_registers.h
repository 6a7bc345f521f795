// The EGA/VGA chips' ports, register indices and the bits the model reads: sequencer,
// graphics controller, attribute controller, miscellaneous output and the DAC. The CRT
// controller is in crtc_registers.h.
#pragma once
#include <cstdint>

namespace pc::video {

constexpr uint16_t ac_port = 0x3C0;          // index, then data
constexpr uint16_t ac_read_port = 0x3C1;     // VGA
constexpr uint16_t misc_write_port = 0x3C2;  // reads input status 0
constexpr uint16_t seq_index_port = 0x3C4;
constexpr uint16_t seq_data_port = 0x3C5;
constexpr uint16_t pel_mask_port = 0x3C6;
constexpr uint16_t dac_read_index_port = 0x3C7;  // reads the DAC state
constexpr uint16_t dac_write_index_port = 0x3C8;
constexpr uint16_t dac_data_port = 0x3C9;
constexpr uint16_t misc_read_port = 0x3CC;  // VGA
constexpr uint16_t gc_index_port = 0x3CE;
constexpr uint16_t gc_data_port = 0x3CF;

// Miscellaneous output.
constexpr uint8_t misc_colour_io = 0x01;  // CRT controller at 3D4h, status at 3DAh
constexpr uint8_t misc_ram_enable = 0x02;
constexpr uint8_t input_status0_switch_sense = 0x10;

constexpr uint8_t all_planes = 0x0F;

// Sequencer.
constexpr uint8_t seq_index_bits = 0x07;
constexpr uint8_t seq_reset = 0;
constexpr uint8_t seq_clocking_mode = 1;
constexpr uint8_t seq_map_mask = 2;
constexpr uint8_t seq_character_map = 3;
constexpr uint8_t seq_memory_mode = 4;
constexpr uint8_t seq_registers = 5;
constexpr uint8_t seq_clock_8_dots = 0x01;       // clocking mode: 8-dot character cell
constexpr uint8_t seq_clock_half_dot = 0x08;     // clocking mode: 40-column and 320-dot modes
constexpr uint8_t seq_screen_off = 0x20;         // clocking mode
constexpr uint8_t seq_memory_extended = 0x02;    // memory mode: more than 64 KB
constexpr uint8_t seq_memory_sequential = 0x04;  // memory mode: clear for odd/even addressing
constexpr uint8_t seq_memory_chain4 = 0x08;      // memory mode: VGA chain-4
constexpr uint8_t seq_reset_run = 0x03;          // reset: both resets off

// Graphics controller.
constexpr uint8_t gc_index_bits = 0x0F;
constexpr uint8_t gc_set_reset = 0;
constexpr uint8_t gc_enable_set_reset = 1;
constexpr uint8_t gc_colour_compare = 2;
constexpr uint8_t gc_data_rotate = 3;
constexpr uint8_t gc_read_map_select = 4;
constexpr uint8_t gc_mode = 5;
constexpr uint8_t gc_miscellaneous = 6;
constexpr uint8_t gc_colour_dont_care = 7;
constexpr uint8_t gc_bit_mask = 8;
constexpr uint8_t gc_registers = 9;
constexpr uint8_t gc_rotate_count = 0x07;  // data rotate: bits 2-0
constexpr uint8_t gc_function_shift = 3;   // data rotate: bits 4-3, the logical function
constexpr uint8_t gc_function_xor = 0x18;
constexpr uint8_t gc_write_mode = 0x03;        // mode: bits 1-0
constexpr uint8_t gc_read_compare = 0x08;      // mode: read mode 1
constexpr uint8_t gc_odd_even = 0x10;          // mode
constexpr uint8_t gc_shift_interleave = 0x20;  // mode: CGA 4-colour pixels
constexpr uint8_t gc_shift_256 = 0x40;         // mode: VGA 256-colour pixels
constexpr uint8_t gc_ega_mode_bits = 0x3B;     // mode: no write mode 3 or 256-colour shift on the EGA
constexpr uint8_t gc_memory_map_shift = 2;     // miscellaneous: bits 3-2 choose the window

// Attribute controller.
constexpr uint8_t ac_index_bits = 0x1F;
constexpr uint8_t ac_display_on = 0x20;  // index bit 5: palette address source
constexpr uint8_t ac_palette_entries = 0x10;
constexpr uint8_t ac_mode_control = 0x10;
constexpr uint8_t ac_overscan = 0x11;
constexpr uint8_t ac_plane_enable = 0x12;
constexpr uint8_t ac_pixel_panning = 0x13;
constexpr uint8_t ac_colour_select = 0x14;  // VGA
constexpr uint8_t ac_registers = 0x15;
constexpr uint8_t ac_palette_bits = 0x3F;
constexpr uint8_t ac_mode_graphics = 0x01;
constexpr uint8_t ac_mode_mono = 0x02;
constexpr uint8_t ac_mode_line_graphics = 0x04;  // ninth column repeats the eighth for C0h-DFh
constexpr uint8_t ac_mode_blink = 0x08;
constexpr uint8_t ac_mode_256 = 0x40;        // VGA: pixels in pairs of 4 bits
constexpr uint8_t ac_mode_select_54 = 0x80;  // VGA: colour select gives DAC bits 5-4
constexpr uint8_t ac_select_54 = 0x03;       // colour select bits 1-0: DAC bits 5-4
constexpr uint8_t ac_select_76 = 0x0C;       // colour select bits 3-2: DAC bits 7-6

// DAC.
constexpr uint8_t dac_component_bits = 0x3F;  // the DAC keeps 6 bits per component
constexpr uint8_t dac_state_reading = 0x03;

}  // namespace pc::video
