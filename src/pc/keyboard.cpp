// The keyboard BIOS type-ahead buffer: 16 words at 0040:001Eh, head pointer at 001Ah,
// tail at 001Ch, both offsets from 0040h. One slot always stays free, so 15 keys fit.
//
// Functions 00h/01h deliver every keystroke, F11, F12 and the other enhanced keys
// included, as the clone BIOSes did that the program's key table was written for.
#include "pc/keyboard.h"

#include <stdexcept>

#include "pc/bios_data.h"
#include "pc/memory.h"
#include "pc/power_on.h"

namespace pc {
namespace {

constexpr uint16_t bda = bios_data_segment;
constexpr uint16_t head_pointer = 0x1A;
constexpr uint16_t tail_pointer = 0x1C;
constexpr uint16_t buffer_start_pointer = 0x80;
constexpr uint16_t buffer_end_pointer = 0x82;
constexpr uint16_t buffer_start = 0x1E;
constexpr uint16_t buffer_end = 0x3E;

InputPump input_pump;

uint16_t next_slot(uint16_t slot) {
    slot = uint16_t(slot + 2);
    if (slot >= peek16(bda, buffer_end_pointer)) slot = peek16(bda, buffer_start_pointer);
    return slot;
}

// Grey keys are stored with AL = E0h; functions 00h/01h hand them out with AL = 00h.
uint16_t as_standard_key(uint16_t word) {
    if ((word & 0xFF) == 0xE0 && (word >> 8) != 0) return uint16_t(word & 0xFF00);
    return word;
}

void run_pump(bool will_block) {
    if (input_pump) {
        input_pump(will_block);
    } else if (will_block) {
        throw std::logic_error("keyboard read with no key and no input pump");
    }
}

}  // namespace

bool keyboard_push(uint16_t scan_ascii) {
    uint16_t tail = peek16(bda, tail_pointer);
    uint16_t next = next_slot(tail);
    if (next == peek16(bda, head_pointer)) return false;
    poke16(bda, tail, scan_ascii);
    poke16(bda, tail_pointer, next);
    return true;
}

void keyboard_clear() { poke16(bda, head_pointer, peek16(bda, tail_pointer)); }

// Asked before every row a picture decodes: the two pointers straight from the data area
// (plain memory) rather than four byte reads through the address decoding.
bool keyboard_empty() {
    static const uint8_t* const pointers = memory_pointer(bda, head_pointer, 4);
    return pointers[0] == pointers[2] && pointers[1] == pointers[3];
}

void set_input_pump(InputPump pump) { input_pump = std::move(pump); }

// The raw word at the head of the buffer, taken out when `remove` is set.
static uint16_t buffer_head(bool remove) {
    uint16_t head = peek16(bda, head_pointer);
    uint16_t word = peek16(bda, head);
    if (remove) poke16(bda, head_pointer, next_slot(head));
    return word;
}

uint16_t bios_read_key_enhanced() {
    run_pump(keyboard_empty());
    while (keyboard_empty()) {
        idle_poll();
        run_pump(true);
    }
    return buffer_head(true);
}

bool bios_peek_key_enhanced(uint16_t& scan_ascii) {
    run_pump(false);
    if (keyboard_empty()) return false;
    scan_ascii = buffer_head(false);
    return true;
}

uint16_t bios_read_key() { return as_standard_key(bios_read_key_enhanced()); }

bool bios_peek_key(uint16_t& scan_ascii) {
    uint16_t word = 0;
    if (!bios_peek_key_enhanced(word)) return false;
    scan_ascii = as_standard_key(word);
    return true;
}

void keyboard_power_on() {
    poke16(bda, buffer_start_pointer, buffer_start);
    poke16(bda, buffer_end_pointer, buffer_end);
    poke16(bda, head_pointer, buffer_start);
    poke16(bda, tail_pointer, buffer_start);
    poke16(bda, bda_shift_flags, 0x0000);  // all off
}

}  // namespace pc
