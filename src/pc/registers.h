// Register-level entry to the BIOS and DOS services: what "INT n" does on the real machine.
// Services that take an address in DS:DX or ES:DI take a C++ pointer in `pointer`.
#pragma once
#include <cstdint>

namespace pc {

struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
    uint16_t bp = 0;  // ES:BP results (video BIOS 11h/30h font pointers)
    bool carry = false;  // set on return when the service failed
    bool zero = false;   // ZF on return (INT 16h function 01h, DOS 06h)
    void* pointer = nullptr;
    void* second_pointer = nullptr;  // ES:DI of a service that takes two addresses (DOS 56h)

    uint8_t al() const { return ax & 0xFF; }
    uint8_t ah() const { return ax >> 8; }
    uint8_t bl() const { return bx & 0xFF; }
    uint8_t bh() const { return bx >> 8; }
    uint8_t cl() const { return cx & 0xFF; }
    uint8_t ch() const { return cx >> 8; }
    uint8_t dl() const { return dx & 0xFF; }
    uint8_t dh() const { return dx >> 8; }
    void set_al(uint8_t v) { ax = (ax & 0xFF00) | v; }
    void set_ah(uint8_t v) { ax = (ax & 0x00FF) | (v << 8); }
    void set_bl(uint8_t v) { bx = (bx & 0xFF00) | v; }
    void set_bh(uint8_t v) { bx = (bx & 0x00FF) | (v << 8); }
    void set_cl(uint8_t v) { cx = (cx & 0xFF00) | v; }
    void set_ch(uint8_t v) { cx = (cx & 0x00FF) | (v << 8); }
    void set_dl(uint8_t v) { dx = (dx & 0xFF00) | v; }
    void set_dh(uint8_t v) { dx = (dx & 0x00FF) | (v << 8); }
};

// Raises software interrupt `number` (10h video, 14h serial, 16h keyboard, 17h printer,
// 1Ah clock, 21h DOS, 2Fh multiplex). Unknown interrupts return with registers unchanged.
void raise_interrupt(uint8_t number, Registers& r);

// Handlers behind raise_interrupt, one per service area.
void int10_video(Registers& r);
void int14_serial(Registers& r);
void int16_keyboard(Registers& r);
void int17_printer(Registers& r);
void int21_dos(Registers& r);
void int2f_multiplex(Registers& r);

}  // namespace pc
