// DOS character devices. The console reads the keyboard BIOS and writes through the
// video BIOS teletype; the printers and serial ports go through INT 17h and INT 14h, so
// their bytes reach the port sinks exactly as the program's own BIOS calls do.
#include "pc/dos_devices.h"

#include <algorithm>
#include <string>

#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/registers.h"
#include "pc/video_state.h"

namespace pc {
namespace {

constexpr size_t console_line_limit = 127;  // DOS's console buffer holds 128 bytes with the CR

std::string console_pending;  // the rest of a typed line not yet read

void teletype(uint8_t c) {
    Registers r;
    r.ax = uint16_t(0x0E00 | c);
    r.bx = uint16_t(bda8(video::bda_active_page) << 8 | 0x07);  // active page, grey for graphics modes
    raise_interrupt(0x10, r);
}

uint8_t cursor_column() {
    Registers r;
    r.ax = 0x0300;
    r.bx = uint16_t(bda8(video::bda_active_page) << 8);
    raise_interrupt(0x10, r);
    return r.dl();
}

void console_write(uint8_t c) {
    // The console driver expands tabs to the next multiple of eight columns.
    if (c == '\t') {
        int column = cursor_column();
        do {
            teletype(' ');
        } while (++column % 8 != 0 && column < 80);
        return;
    }
    teletype(c);
}

// Reads one line from the keyboard with echo, as the cooked console does: Backspace
// takes back a character, Enter ends the line, extended keys are ignored.
void console_read_line() {
    std::string line;
    for (;;) {
        uint16_t key = bios_read_key();
        uint8_t c = uint8_t(key);
        if (c == 0) continue;
        if (c == '\r') break;
        if (c == '\b') {
            if (!line.empty()) {
                line.pop_back();
                teletype('\b');
                teletype(' ');
                teletype('\b');
            }
            continue;
        }
        if (line.size() >= console_line_limit) {
            teletype('\a');
            continue;
        }
        line += char(c);
        console_write(c);
    }
    teletype('\r');
    teletype('\n');
    console_pending = line + "\r\n";
}

int printer_number(Device device) {
    switch (device) {
        case Device::prn:
        case Device::lpt1:
            return 0;
        case Device::lpt2:
            return 1;
        case Device::lpt3:
            return 2;
        default:
            return -1;
    }
}

int serial_number(Device device) {
    switch (device) {
        case Device::aux:
        case Device::com1:
            return 0;
        case Device::com2:
            return 1;
        case Device::com3:
            return 2;
        case Device::com4:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

uint16_t device_write(Device device, const uint8_t* data, uint16_t count) {
    if (device == Device::con) {
        for (uint16_t i = 0; i < count; ++i) console_write(data[i]);
        return count;
    }
    if (int printer = printer_number(device); printer >= 0) {
        for (uint16_t i = 0; i < count; ++i) {
            Registers r;
            r.ax = data[i];
            r.dx = uint16_t(printer);
            raise_interrupt(0x17, r);
            // Time-out (bit 0) or I/O error (bit 3): DOS would raise a critical error.
            if (r.carry || (r.ah() & 0x09)) return i;
        }
        return count;
    }
    if (int port = serial_number(device); port >= 0) {
        for (uint16_t i = 0; i < count; ++i) {
            Registers r;
            r.ax = uint16_t(0x0100 | data[i]);
            r.dx = uint16_t(port);
            raise_interrupt(0x14, r);
            if (r.ax == uint16_t(0x0100 | data[i]) || (r.ah() & 0x80)) return i;  // not fitted, time-out
        }
        return count;
    }
    return count;  // NUL and CLOCK$ take everything
}

uint16_t device_read(Device device, uint8_t* data, uint16_t count) {
    if (device == Device::con) {
        if (count == 0) return 0;
        if (console_pending.empty()) console_read_line();
        uint16_t done = uint16_t(std::min<size_t>(count, console_pending.size()));
        console_pending.copy(reinterpret_cast<char*>(data), done);
        console_pending.erase(0, done);
        return done;
    }
    if (int port = serial_number(device); port >= 0) {
        for (uint16_t i = 0; i < count; ++i) {
            Registers r;
            r.ax = 0x0200;
            r.dx = uint16_t(port);
            raise_interrupt(0x14, r);
            if (r.ax == 0x0200 || (r.ah() & 0x80)) return i;
            data[i] = r.al();
        }
        return count;
    }
    return 0;
}

void devices_power_on() { console_pending.clear(); }

}  // namespace pc
