// The running process as DOS keeps it: the PSP with its environment (program path
// after the strings, as DOS 3+ does), version, time of day and console input.
#include <cctype>
#include <cstring>
#include <string>

#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/dos_devices.h"
#include "pc/dos_drive.h"
#include "pc/dos_handles.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/power_on.h"

namespace pc {
namespace {

constexpr uint16_t environment_segment = 0x07C0;  // 1 KB below the PSP
constexpr uint16_t environment_size = 0x400;
constexpr uint16_t psp_segment = 0x0800;
constexpr const char* default_program_path = "C:\\LUMORA\\LUMORA.EXE";

// The scan code still owed after an extended key came out of 07h as 00h.
int pending_scan = -1;

void put_string(uint16_t segment, uint16_t& offset, const std::string& text) {
    for (char c : text) poke8(segment, offset++, uint8_t(c));
    poke8(segment, offset++, 0);
}

void build_environment(const std::string& program_path) {
    uint16_t offset = 0;
    put_string(environment_segment, offset, "COMSPEC=C:\\COMMAND.COM");
    put_string(environment_segment, offset, "PATH=C:\\");
    poke8(environment_segment, offset++, 0);  // the empty string that ends the variables
    poke16(environment_segment, offset, 1);   // one more string: the program's path
    offset += 2;
    std::string path = program_path.substr(0, environment_size - offset - 1);
    put_string(environment_segment, offset, path);
}

void build_psp(const std::string& command_tail) {
    for (uint16_t i = 0; i < 0x100; ++i) poke8(psp_segment, i, 0);
    poke16(psp_segment, 0x00, 0x20CD);       // INT 20h
    poke16(psp_segment, 0x02, 0xA000);       // first segment past the program's memory
    poke16(psp_segment, 0x16, psp_segment);  // parent: itself, as for the first program
    poke16(psp_segment, 0x2C, environment_segment);
    poke16(psp_segment, 0x32, handle_count);  // job file table size and address
    poke16(psp_segment, 0x34, 0x18);
    poke16(psp_segment, 0x36, psp_segment);
    poke8(psp_segment, 0x50, 0xCD);  // INT 21h, RETF
    poke8(psp_segment, 0x51, 0x21);
    poke8(psp_segment, 0x52, 0xCB);
    for (uint16_t fcb : {0x5C, 0x6C}) {
        for (uint16_t i = 1; i < 12; ++i) poke8(psp_segment, uint16_t(fcb + i), ' ');
    }
    std::string tail = command_tail.substr(0, 126);
    poke8(psp_segment, 0x80, uint8_t(tail.size()));
    uint16_t offset = 0x81;
    for (char c : tail) poke8(psp_segment, offset++, uint8_t(c));
    poke8(psp_segment, offset, 0x0D);
}

// A program path on another drive than C: sits in that drive's root.
std::string program_path_for(const MachineConfig& config) {
    std::string path = config.program_path.empty() ? default_program_path : config.program_path;
    if (path.size() >= 2 && path[1] == ':' && std::toupper(static_cast<unsigned char>(path[0])) != 'C') {
        size_t last = path.find_last_of("\\/");
        path = path.substr(0, 2) + "\\" + path.substr(last == std::string::npos ? 2 : last + 1);
    }
    return path;
}

}  // namespace

void dos_power_on(const MachineConfig& config) {
    std::string program_path = program_path_for(config);
    dos_drive_power_on(program_path, config.host_program_directory);
    build_environment(program_path);
    build_psp(config.command_tail);
    handles_power_on();
    find_power_on();
    devices_power_on();
    dos_set_dta(memory_pointer(psp_segment, 0x80, dta_size));
    pending_scan = -1;
}

uint16_t dos_version() { return 0x0005; }

uint16_t dos_psp_segment() { return psp_segment; }

void dos_get_time(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths) {
    uint32_t now = clock_read();
    hundredths = uint8_t(now % 100);
    seconds = uint8_t(now / 100 % 60);
    minutes = uint8_t(now / 6000 % 60);
    hours = uint8_t(now / 360000 % 24);
}

uint8_t dos_direct_console_input() {
    if (pending_scan >= 0) {
        uint8_t scan = uint8_t(pending_scan);
        pending_scan = -1;
        return scan;
    }
    uint16_t key = bios_read_key();
    if ((key & 0xFF) == 0) pending_scan = key >> 8;
    return uint8_t(key);
}

bool dos_key_waiting() {
    if (pending_scan >= 0) return true;
    uint16_t key = 0;
    return bios_peek_key(key);
}

}  // namespace pc
