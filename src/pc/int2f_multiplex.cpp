// INT 2Fh multiplex: only the XMS driver answers (AX=4300h installed check, AX=4310h
// entry point); every other request passes through unchanged, as with nothing installed.
#include "pc/machine.h"
#include "pc/registers.h"
#include "pc/xms.h"

namespace pc {

void int2f_multiplex(Registers& r) {
    if (config().xms_kilobytes == 0) return;
    if (r.ax == 0x4300) {
        r.set_al(0x80);
    } else if (r.ax == 0x4310) {
        r.es = xms_entry_segment;
        r.bx = xms_entry_offset;
    }
}

}  // namespace pc
