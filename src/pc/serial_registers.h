// The 8250 serial chip's registers, counted from its base port, and the bits the chip and
// the serial BIOS use; where the BIOS data area keeps the ports.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint16_t com1_base = 0x3F8, com2_base = 0x2F8;

// The first two are the divisor while the line control's divisor latch bit is set.
constexpr uint16_t serial_data = 0;  // receive buffer / transmit holding
constexpr uint16_t serial_interrupt_enable = 1;
constexpr uint16_t serial_interrupt_id = 2;
constexpr uint16_t serial_line_control = 3;
constexpr uint16_t serial_modem_control = 4;
constexpr uint16_t serial_line_status = 5;
constexpr uint16_t serial_modem_status = 6;
constexpr uint16_t serial_scratch = 7;

constexpr uint8_t interrupt_enable_bits = 0x0F;
constexpr uint8_t no_interrupt_pending = 0x01;  // interrupt identification

constexpr uint8_t divisor_latch = 0x80;  // line control
constexpr uint8_t line_control_8n1 = 0x03;  // 8 data bits, no parity, 1 stop bit
constexpr uint8_t line_format_bits = 0x1F;  // word length, stop bits, parity

constexpr uint8_t modem_control_dtr = 0x01;
constexpr uint8_t modem_control_rts = 0x02;
constexpr uint8_t modem_control_bits = 0x1F;

constexpr uint8_t line_data_ready = 0x01;
constexpr uint8_t line_holding_empty = 0x20;
constexpr uint8_t line_shift_empty = 0x40;
constexpr uint8_t line_time_out = 0x80;  // the BIOS's own bit in its line status

constexpr uint8_t modem_cts = 0x10;
constexpr uint8_t modem_dsr = 0x20;
constexpr uint8_t modem_carrier = 0x80;

// Divisors of the 1.8432 MHz clock (16 clocks a bit).
constexpr uint16_t divisor_9600 = 12;

// BIOS data area (segment 0040h).
constexpr uint16_t bda_serial_ports = 0x00;      // four words: base ports, 0 where none
constexpr uint16_t bda_serial_time_outs = 0x7C;  // four bytes: polls / 256

}  // namespace pc
