/*
 * Finds the XMS driver through INT 2Fh functions 4300h and 4310h and keeps its entry point in
 * file-local state. The allocate, free and move calls check entry_known first, so xms_present must
 * succeed before any of them reaches the driver. Results follow the XMS convention: AX 1 on
 * success, otherwise an error code in BL.
 */
#include "support/xms.h"

#include "pc/registers.h"
#include "pc/xms.h"

namespace {

uint16_t entry_segment = 0, entry_offset = 0;
bool entry_known = false;

// The far call to the entry point that INT 2Fh AX=4310h gave, with AH = function.
void call_xms_entry(pc::Registers& r) {
    // Only the entry address the driver reported is called. Any other address gets AX 0 and error
    // 80h.
    if (entry_segment == pc::xms_entry_segment && entry_offset == pc::xms_entry_offset) {
        pc::xms_call(r);
        return;
    }
    r.ax = 0;  // nothing answers at any other address
    r.set_bl(0x80);
}

}  // namespace

uint16_t xms_present() {
    pc::Registers r;
    r.ax = 0x4300;
    pc::raise_interrupt(0x2F, r);
    // AL = 80h from function 4300h means a driver is installed.
    if (r.al() != 0x80) {
        entry_known = false;
        return 1;
    }
    // Clears the registers left over from the first call before asking for the entry point.
    r = pc::Registers{};
    r.ax = 0x4310;
    pc::raise_interrupt(0x2F, r);
    entry_segment = r.es;
    entry_offset = r.bx;
    entry_known = true;
    return 0;
}

void xms_allocate(uint16_t kilobytes, uint16_t& handle, uint8_t& error) {
    handle = 0;
    error = 0;
    if (!entry_known) return;
    pc::Registers r;
    r.set_ah(0x09);
    r.dx = kilobytes;
    call_xms_entry(r);
    // On success DX carries the new handle. On failure the handle stays 0 and BL gives the reason.
    if (r.ax == 1)
        handle = r.dx;
    else
        error = r.bl();
}

uint16_t xms_free(uint16_t handle) {
    if (!entry_known) return 1;
    pc::Registers r;
    r.set_ah(0x0A);
    r.dx = handle;
    call_xms_entry(r);
    return r.ax == 1 ? 0 : r.bl();
}

uint16_t xms_move(const XmsMove* move) {
    if (!entry_known) return 1;
    pc::Registers r;
    r.set_ah(0x0B);
    r.pointer = const_cast<XmsMove*>(move);
    call_xms_entry(r);
    return r.ax == 1 ? 0 : r.bl();
}
