// The one byte channel that all printer output leaves through: a parallel port (BIOS printer
// service), a serial port (BIOS serial service, XON/XOFF honoured) or a file written in binary
// mode (the print-file stream of run/line_files.h, whose close_print_file ends it). The
// channel watches the keyboard so that Esc aborts a job at any byte.
#pragma once
#include <cstdint>

// Channel codes of the device table.
constexpr uint8_t channel_file = 0;
constexpr uint8_t channel_lpt1 = 1;  // 1-3: BIOS printer port = code - 1
constexpr uint8_t channel_lpt3 = 3;
constexpr uint8_t channel_com1 = 10;  // 10-11: BIOS serial port = code - 10
constexpr uint8_t channel_com2 = 11;
constexpr uint8_t channel_reserved = 0x7F;  // a DOS device that is no print device

constexpr uint8_t flow_xon = 0x11;
constexpr uint8_t flow_xoff = 0x13;

struct PrintDevice {
    char name[6];  // at most 5 characters, NUL-padded
    uint16_t code;
};
constexpr int print_device_count = 19;
extern const PrintDevice print_device_table[print_device_count];

struct PrintChannel {
    uint8_t kind = channel_file;
    uint16_t abort = 0;  // Esc was pressed; every send is skipped until the next open
    uint16_t key_check_count = 0;
    uint8_t flow_state = flow_xon;
    // A byte of this job could not be delivered (port failure or print-file write error);
    // cleared when a channel is opened. The job end reports it.
    uint16_t write_failed = 0;
};
extern PrintChannel print_channel;

// Send status bits beyond the ports' own: the print file could not be written.
constexpr uint16_t status_file_write_failed = 0x0800;

// Code of the first table entry whose name equals `name` exactly (case-sensitive); 0 if none.
uint16_t device_code(const char* name);
// False for an empty name or a reserved DOS device; true for a port or any file name.
bool print_device_valid(const char* name);
// Opens the channel on `name`: "" on success, else "Cannot open print file" or
// "Com port not present".
const char* open_print_channel(const char* name);
// One byte with the keyboard check; 0 = accepted, else the port's failure bits.
uint16_t send_print_byte(uint8_t byte);
// A counted string (count byte, then the bytes); key_check_count reset before each byte;
// stops at the first non-zero status and returns it.
uint16_t send_counted(const uint8_t* counted);
struct CountedString;
uint16_t send_counted(const CountedString& sequence);
// The same for a NUL-terminated string (the NUL is not sent).
uint16_t send_text(const char* text);
// BIOS serial service 3: line status in the high byte, modem status in the low byte.
uint16_t serial_status(uint16_t port);
// A line of text to `device` without any printer setup (slideshow print lines): "", the
// open message, or "Error writing to print device" when the text could not all be delivered.
// A print file is closed afterwards.
const char* print_text(const char* text, const char* device);

// Program start: the channel as after power-on (no abort, XON).
void reset_print_channel();
