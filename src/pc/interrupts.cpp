/*
 * Routes a software interrupt number to the handler for that vector; any number without a case
 * here leaves the registers untouched, like a bare IRET.
 */
#include "pc/registers.h"

namespace pc {

void raise_interrupt(uint8_t number, Registers& r) {
    switch (number) {
        case 0x10: int10_video(r); break;
        case 0x14: int14_serial(r); break;
        case 0x16: int16_keyboard(r); break;
        case 0x17: int17_printer(r); break;
        case 0x21: int21_dos(r); break;
        case 0x2F: int2f_multiplex(r); break;
        default: break;
    }
}

}  // namespace pc
