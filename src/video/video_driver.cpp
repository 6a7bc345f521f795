// The extended video driver. A driver file is read unchanged into the PC's driver area
// (offset 100h of its own segment); it counts as loaded while the area carries the
// signature "TARNQUIL" at 108h and the interface version 4 at 110h. Every call pushes the
// flags and calls the entry point at 120h far, with the function code in DL; whatever the
// driver needs (row coordinates, pixels, a palette, a buffer) is copied into the program's
// data segment first and addressed there.
#include "video/video_driver.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "pc/dos.h"
#include "pc/driver_area.h"
#include "pc/memory.h"
#include "settings/settings.h"
#include "support/dos_services.h"
#include "support/strings.h"
#include "video/bios_services.h"
#include "video/video_mode.h"

namespace {

constexpr uint16_t signature_offset = 8;  // in the file; 108h in the segment
constexpr uint16_t interface_version_offset = 16;
constexpr uint8_t driver_interface_version = 4;
constexpr char signature[] = "TARNQUIL";

// Where the program puts what it hands the driver: the three row words, then the data.
constexpr uint16_t row_words_offset = 0x0000;
constexpr uint16_t data_offset = 0x0010;
constexpr uint16_t data_room = pc::program_data_limit - data_offset;

// The full name of the file loaded last (program directory, name, ".VDR"), for messages.
char driver_file_name[2 * string_capacity + 8] = "";
uint16_t active_mode = 0;
uint8_t active_bytes_per_pixel = 1;

pc::CpuRegisters call_registers(uint8_t function) {
    pc::CpuRegisters r;
    r.dx = function;
    r.ds = pc::program_data_segment;
    r.es = pc::program_data_segment;
    return r;
}

void append_hex(char* text, uint16_t value) {
    static const char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) append_char(text, digits[(value >> shift) & 15]);
}

// A driver that runs away is unloaded (nothing calls it again) and named with the place
// where it stopped, on the text screen as every failure is.
void report_runaway(const pc::CpuResult& result) {
    unload_video_driver();
    active_mode = 0;
    settings.video_driver_name[0] = 0;
    char text[sizeof driver_file_name + 80];
    copy_string(text, driver_file_name);
    append_string(text, ": driver - stopped at ");
    if (result.cs == pc::driver_area_segment) {
        append_string(text, "offset ");
    } else {
        append_hex(text, result.cs);
        append_char(text, ':');
    }
    append_hex(text, result.ip);
    append_string(text, "h (");
    append_string(text, pc::cpu_fault_text(result.fault));
    append_string(text, ")\r\n");
    set_video_mode(startup_video_mode);
    write_text(text);
    pause_two_seconds();
}

bool call_driver(pc::CpuRegisters& r) {
    if (driver_present() != 0) return false;
    const pc::CpuResult result = pc::driver_far_call(r);
    if (result.fault == pc::CpuFault::none) return true;
    report_runaway(result);
    return false;
}

bool mode_call(uint8_t function, DriverMode& mode) {
    mode = DriverMode{};
    pc::CpuRegisters r = call_registers(function);
    if (!call_driver(r)) return false;
    mode.mode_number = r.ax;
    mode.width = r.bx;
    mode.height = r.cx;
    mode.colours = r.dx;
    mode.palette_kind = r.si;
    return true;
}

// Pixels of a driver mode: direct-colour modes report 256 plus their bits per pixel. Rows
// hold at most three bytes a pixel, so a driver reporting more bits is given three, never
// more bytes than a row holds.
uint8_t bytes_per_pixel(uint16_t mode_number) {
    for (uint16_t n = uint16_t(builtin_mode_count + 1); n < mode_count && n <= max_table_modes; ++n) {
        const VideoMode& m = video_mode_table[n];
        if (m.mode_number == mode_number && m.colours > 256) return uint8_t(std::min((m.colours - 256 + 7) / 8, 3));
    }
    return 1;
}

// Bytes of a row of x1..x2 that fit the data area (a longer row is cut, never overrun).
uint16_t row_bytes(uint16_t x1, uint16_t x2, uint8_t bytes_per_pixel) {
    if (x1 > x2) return 0;
    uint32_t bytes = (uint32_t(x2) - x1 + 1) * bytes_per_pixel;
    return uint16_t(bytes < data_room ? bytes : data_room);
}

const char* load_reason(uint16_t status) {
    switch (status) {
        case pc::dos_error::file_not_found: return "file not found\r\n";
        case driver_status_too_big:
        case driver_status_no_signature: return "invalid or too big\r\n";
        // The program's own wording for a driver built for another interface version.
        case driver_status_wrong_interface_version: return "interface version incorrect\r\n";
        default: return "load error\r\n";
    }
}

uint16_t read_driver_file(const char* file_name) {
    uint16_t handle = 0;
    uint16_t status = pc::dos_open(file_name, 0, handle);
    if (status != 0) return status;
    uint16_t done = 0;
    status = pc::dos_read(handle, pc::driver_area(), pc::driver_area_size, done);
    if (status == 0 && done >= pc::driver_area_size) status = driver_status_too_big;
    const uint16_t close_status = pc::dos_close(handle);
    if (status != 0) return status;
    if (close_status != 0) return close_status;
    // A file too short to hold the signature has none, whatever the area held before.
    if (done < interface_version_offset + 1) return driver_status_no_signature;
    const uint16_t present = driver_present();
    if (present == 1) return driver_status_no_signature;
    if (present == 2) return driver_status_wrong_interface_version;
    return 0;
}

}  // namespace

uint16_t driver_present() {
    const uint8_t* area = pc::driver_area();
    if (std::memcmp(area + signature_offset, signature, 8) != 0) return 1;
    return area[interface_version_offset] == driver_interface_version ? 0 : 2;
}

void unload_video_driver() {
    uint8_t* area = pc::driver_area();
    area[signature_offset] = 0;
    area[signature_offset + 1] = 0;
}

void load_video_driver(uint16_t& error_flag) {
    error_flag = 0;
    char name[string_capacity];
    copy_string(name, settings.video_driver_name);
    if (name[0] == 0) {
        unload_video_driver();
        return;
    }
    driver_file_name[0] = 0;
    if (!char_in_string('\\', name) && !char_in_string('/', name) && !char_in_string(':', name))
        program_directory(driver_file_name);
    append_string(driver_file_name, name);
    append_string(driver_file_name, ".VDR");

    const uint16_t status = read_driver_file(driver_file_name);
    active_mode = 0;
    active_bytes_per_pixel = 1;
    if (status == 0) return;
    error_flag = 1;
    settings.video_driver_name[0] = 0;
    write_text(driver_file_name);
    write_text(": driver - ");
    write_text(load_reason(status));
}

bool driver_first_mode(DriverMode& mode) { return mode_call(0x02, mode); }

bool driver_next_mode(DriverMode& mode) { return mode_call(0x03, mode); }

bool driver_set_mode(uint16_t mode_number) {
    pc::CpuRegisters r = call_registers(0x05);
    r.ax = mode_number;
    if (!call_driver(r)) return false;
    active_mode = mode_number;
    active_bytes_per_pixel = bytes_per_pixel(mode_number);
    return true;
}

bool driver_leave_mode(uint16_t mode_number) {
    pc::CpuRegisters r = call_registers(0x06);
    r.ax = mode_number;
    active_mode = 0;
    active_bytes_per_pixel = 1;
    return call_driver(r);
}

bool driver_set_palette(const uint8_t* table) {
    if (driver_present() != 0) return false;
    pc::poke_block(pc::program_data_segment, data_offset, table, 768);
    pc::CpuRegisters r = call_registers(0x07);
    r.bx = pc::program_data_segment;
    r.ax = data_offset;
    return call_driver(r);
}

bool driver_write_row(uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels) {
    if (driver_present() != 0) return false;
    pc::poke16(pc::program_data_segment, row_words_offset, y);
    pc::poke16(pc::program_data_segment, row_words_offset + 2, x1);
    pc::poke16(pc::program_data_segment, row_words_offset + 4, x2);
    pc::poke_block(pc::program_data_segment, data_offset, pixels, row_bytes(x1, x2, active_bytes_per_pixel));
    pc::CpuRegisters r = call_registers(0x10);
    r.di = row_words_offset;
    r.si = data_offset;
    return call_driver(r);
}

bool driver_read_row(uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer, uint16_t& answer) {
    answer = 1;
    if (driver_present() != 0 || x1 > x2) return false;
    pc::CpuRegisters r = call_registers(0x20);
    r.ax = y;
    r.bx = x1;
    r.cx = x2;
    r.di = data_offset;
    if (!call_driver(r)) return false;
    answer = r.ax;
    if (answer == 0) {
        const uint16_t count = row_bytes(x1, x2, 1);
        std::memcpy(buffer, pc::memory_pointer(pc::program_data_segment, data_offset, count), count);
    }
    return true;
}

bool driver_scroll(uint8_t function, uint16_t count, uint16_t& answer) {
    answer = 1;
    pc::CpuRegisters r = call_registers(function);
    r.cx = count;
    if (!call_driver(r)) return false;
    answer = r.ax;
    return true;
}

uint16_t extended_mode_active() { return active_mode; }

void close_extended_mode() {
    if (active_mode != 0) driver_leave_mode(active_mode);
}
