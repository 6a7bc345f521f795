// The printer adapter's registers, counted from its base port, and the bits the adapter
// and the printer BIOS use; where the BIOS data area keeps the ports.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint16_t lpt1_base = 0x378, lpt2_base = 0x278, lpt3_base = 0x3BC;

constexpr uint16_t printer_data = 0;
constexpr uint16_t printer_status = 1;
constexpr uint16_t printer_control = 2;

// Status: the printer's lines. Acknowledge and error are low active.
constexpr uint8_t status_not_busy = 0x80;
constexpr uint8_t status_not_acknowledge = 0x40;
constexpr uint8_t status_paper_out = 0x20;
constexpr uint8_t status_selected = 0x10;
constexpr uint8_t status_not_error = 0x08;
constexpr uint8_t status_line_bits = 0xF8;

// Control: the lines the computer drives.
constexpr uint8_t control_strobe = 0x01;
constexpr uint8_t control_not_initialise = 0x04;
constexpr uint8_t control_select_in = 0x08;
constexpr uint8_t control_bits = 0x1F;
constexpr uint8_t control_unused_bits = 0xE0;  // read as ones
constexpr uint8_t control_idle = control_not_initialise | control_select_in;

// BIOS data area (segment 0040h).
constexpr uint16_t bda_printer_ports = 0x08;      // three words: base ports, 0 where none
constexpr uint16_t bda_printer_time_outs = 0x78;  // three bytes: polls / 256

}  // namespace pc
