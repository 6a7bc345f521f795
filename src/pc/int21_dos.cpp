// INT 21h: the DOS services at register level, over the named calls of pc/dos.h.
// Where DOS takes DS:DX (a name, a buffer, the DTA) the caller passes `pointer`.
#include "pc/dos.h"
#include "pc/dos_devices.h"
#include "pc/dos_handles.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/registers.h"

namespace pc {
namespace {

// Carry reports failure, and on failure AX is overwritten with the DOS error code, so a result
// stored in AX beforehand survives only on success.
void finish(Registers& r, uint16_t error) {
    r.carry = error != 0;
    if (error) r.ax = error;
}

// DS:DX arrives as the host pointer in `pointer`, read here as a C string; a null pointer is
// passed on as it is.
const char* name_of(const Registers& r) { return static_cast<const char*>(r.pointer); }

// Console input for 06h/07h/08h: an extended key comes as 00h, then its scan code.
void console_character_output(uint8_t c) { device_write(Device::con, &c, 1); }

}  // namespace

void int21_dos(Registers& r) {
    switch (r.ah()) {
        case 0x02:
            console_character_output(r.dl());
            break;
        case 0x06:
            // DL = FFh asks for input instead: ZF set and AL = 0 when no key waits, otherwise ZF
            // clear and AL the key. Any other DL is written out as a character.
            if (r.dl() != 0xFF) {
                console_character_output(r.dl());
            } else {
                r.zero = !dos_key_waiting();
                r.set_al(r.zero ? 0 : dos_direct_console_input());
            }
            break;
        case 0x07:
        // 07h and 08h are answered alike, through the same direct input.
        case 0x08:
            r.set_al(dos_direct_console_input());
            break;
        case 0x09: {
            // The string ends at '$'; bounded like the 64 KB segment it would sit in.
            const char* text = name_of(r);
            // Stops at a null pointer, at '$', or after 65536 characters. "AB$" writes A and B,
            // and the '$' itself is never written.
            for (uint32_t i = 0; text && i < 0x10000 && text[i] != '$'; ++i)
                console_character_output(uint8_t(text[i]));
            break;
        }
        case 0x0B:
            r.set_al(dos_key_waiting() ? 0xFF : 0x00);
            break;
        case 0x1A:
            dos_set_dta(static_cast<uint8_t*>(r.pointer));
            break;
        // CH:CL = hours:minutes and DH:DL = seconds:hundredths, so 13:05:07.42 gives CX = 0D05h
        // and DX = 072Ah.
        case 0x2C: {
            uint8_t hours, minutes, seconds, hundredths;
            dos_get_time(hours, minutes, seconds, hundredths);
            r.cx = uint16_t(hours << 8 | minutes);
            r.dx = uint16_t(seconds << 8 | hundredths);
            break;
        }
        case 0x2F: {
            uint8_t* dta = dos_get_dta();
            r.pointer = dta;
            // Also as ES:BX when the DTA lies in the PC's memory.
            uint8_t* base = memory_pointer(0, 0);
            // Normalised to an offset of 0-15: a DTA at linear 12345h gives ES = 1234h and BX =
            // 0005h. A DTA outside the 1 MB leaves ES:BX as they were.
            if (dta >= base && dta < base + 0x100000) {
                uint32_t linear = uint32_t(dta - base);
                r.es = uint16_t(linear >> 4);
                r.bx = uint16_t(linear & 0x0F);
            }
            break;
        }
        case 0x30:
            // AL = 01h asks for the flags in BH (none: DOS is not in ROM), else the OEM number.
            r.bx = r.al() == 0x01 ? 0x0000 : 0xFF00;  // OEM FFh: Microsoft
            // AL picks BX before the version replaces AX. BL is 00h either way and CX = 0, so the
            // serial number in BL:CX is zero.
            r.ax = dos_version();
            r.cx = 0;
            break;
        case 0x35:
            get_interrupt_vector(r.al(), r.es, r.bx);
            break;
        case 0x3C: {
            uint16_t handle = 0;
            uint16_t error = dos_create(name_of(r), r.cx, handle);
            // On success AX holds the new handle; on failure finish puts the error code there
            // instead.
            if (!error) r.ax = handle;
            finish(r, error);
            break;
        }
        case 0x3D: {
            uint16_t handle = 0;
            uint16_t error = dos_open(name_of(r), r.al(), handle);
            if (!error) r.ax = handle;
            finish(r, error);
            break;
        }
        case 0x3E:
            finish(r, dos_close(r.bx));
            break;
        case 0x3F: {
            uint16_t done = 0;
            // Up to CX bytes go into the buffer at `pointer`, and on success AX is the count that
            // dos_read reports done.
            uint16_t error = dos_read(r.bx, r.pointer, r.cx, done);
            if (!error) r.ax = done;
            finish(r, error);
            break;
        }
        case 0x40: {
            uint16_t done = 0;
            uint16_t error = dos_write(r.bx, r.pointer, r.cx, done);
            if (!error) r.ax = done;
            finish(r, error);
            break;
        }
        case 0x41:
            finish(r, dos_delete(name_of(r)));
            break;
        case 0x56:
            finish(r, dos_rename(name_of(r), static_cast<const char*>(r.second_pointer)));
            break;
        case 0x42: {
            uint32_t position = 0;
            // CX:DX is the signed 32-bit offset and AL the origin. CX = 0001h, DX = 0000h asks for
            // 65536, and the new position comes back in DX:AX.
            uint16_t error = dos_seek(r.bx, r.al(), int32_t(uint32_t(r.cx) << 16 | r.dx), position);
            if (!error) {
                r.ax = uint16_t(position);
                r.dx = uint16_t(position >> 16);
            }
            finish(r, error);
            break;
        }
        case 0x43:
            if (r.al() == 0x00) {
                uint16_t attributes = 0;
                uint16_t error = dos_get_attributes(name_of(r), attributes);
                if (!error) r.cx = attributes;
                finish(r, error);
            } else if (r.al() == 0x01) {
                finish(r, dos_set_attributes(name_of(r), r.cx));
            } else {
                finish(r, dos_error::invalid_function);
            }
            break;
        case 0x44:
            // Only subfunction 00h is answered, with the information in DX; any other fails with
            // invalid function.
            if (r.al() == 0x00) {
                uint16_t information = 0;
                uint16_t error = handle_device_information(r.bx, information);
                if (!error) r.dx = information;
                finish(r, error);
            } else {
                finish(r, dos_error::invalid_function);
            }
            break;
        // dos_exit never returns (it throws), so there is no break and nothing falls into 4Eh.
        case 0x4C:
            dos_exit(r.al());
        case 0x4E: {
            uint16_t error = dos_find_first(name_of(r), r.cx);
            // AX is 0 on success; finish replaces it with the error code on failure.
            r.ax = 0;
            finish(r, error);
            break;
        }
        case 0x4F: {
            uint16_t error = dos_find_next();
            r.ax = 0;
            finish(r, error);
            break;
        }
        case 0x51:
        // 51h and 62h both give the PSP segment in BX.
        case 0x62:
            r.bx = dos_psp_segment();
            break;
        default:
            r.set_al(0x00);  // what DOS answers to functions it does not know
            break;
    }
}

}  // namespace pc
