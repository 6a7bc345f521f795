// The keyboard BIOS type-ahead buffer of (scan code << 8 | ASCII) words, as INT 16h
// functions 00h/01h and DOS console input read it.
#pragma once
#include <cstdint>
#include <functional>

namespace pc {

// Host side: a key as the keyboard BIOS stores it. Returns false when the buffer is full
// (the real BIOS beeps and drops it; here the host keeps the key and offers it again, so
// no beep).
bool keyboard_push(uint16_t scan_ascii);
void keyboard_clear();
bool keyboard_empty();

// The host's input pump, run at every keyboard poll or read the program makes (INT 16h
// 00h/01h, DOS 06h/07h/0Bh). `will_block` is true when the program is about to wait for a
// key and none is buffered: the pump must then push one, advance the virtual clock, or
// end the run. It also gives the front end its chance to present the screen.
using InputPump = std::function<void(bool will_block)>;
void set_input_pump(InputPump pump);

// The keys that DOS answers by ending the program (pc/machine.h, dos_break): Ctrl-C as the
// BIOS stores it, and the empty word the BIOS stores for Ctrl-Break. The host acts on
// them as soon as they are typed, ahead of any keys still waiting for the program.
constexpr uint16_t ctrl_c_key = 0x2E03;
constexpr uint16_t ctrl_break_key = 0x0000;
constexpr bool is_break_key(uint16_t word) { return word == ctrl_c_key || word == ctrl_break_key; }

// The BIOS data area's shift flags (segment 0040h): two bytes, INT 16h 02h and 12h.
constexpr uint16_t bda_shift_flags = 0x17;

// INT 16h 00h: waits for and removes a key.
uint16_t bios_read_key();
// INT 16h 01h: true and the next key (left in the buffer) when one is waiting.
bool bios_peek_key(uint16_t& scan_ascii);
// INT 16h 10h/11h: as 00h/01h, but grey keys keep AL = E0h.
uint16_t bios_read_key_enhanced();
bool bios_peek_key_enhanced(uint16_t& scan_ascii);

}  // namespace pc
