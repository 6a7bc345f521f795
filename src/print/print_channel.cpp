// The print channel: opening on a device name, sending bytes to a port or the print file,
// and the keyboard watch that lets Esc abort a job.
#include "print/print_channel.h"

#include "print/printer_table.h"
#include "run/line_files.h"
#include "support/dos_services.h"
#include "support/key_codes.h"

// Names are matched exactly and the first match wins. The empty name maps to the file channel, LPT
// names to codes 1-3 and COM names to 10-11, and DOS device names get the reserved code.
const PrintDevice print_device_table[print_device_count] = {
    {"", channel_file},
    {"LPT1", 1},
    {"LPT1:", 1},
    {"LPT2", 2},
    {"LPT2:", 2},
    {"LPT3", 3},
    {"LPT3:", 3},
    {"COM1", channel_com1},
    {"COM1:", channel_com1},
    {"COM2", channel_com2},
    {"COM2:", channel_com2},
    {"PRN", channel_reserved},
    {"PRN:", channel_reserved},
    {"AUX", channel_reserved},
    {"AUX:", channel_reserved},
    {"CON", channel_reserved},
    {"CON:", channel_reserved},
    {"NUL", channel_reserved},
    {"NUL:", channel_reserved},
};

// The one channel state shared by opening, sending and print_text.
PrintChannel print_channel;

namespace {

constexpr uint16_t line_data_ready = 0x0100;
constexpr uint16_t line_transmitter_empty = 0x6000;  // holding and shift registers
constexpr uint16_t line_time_out = 0x8000;
constexpr uint16_t printer_failure = 0x2100;  // time-out and out of paper
// send_print_byte checks the keyboard when key_check_count is a multiple of 8, that is at counts
// 0, 8, 16 and so on.
constexpr uint16_t keys_per_check = 8;

// The loop runs until both strings end, so "LPT" and "LPT1" differ where one has its NUL.
bool same_name(const char* a, const char* b) {
    for (; *a != 0 || *b != 0; ++a, ++b)
        if (*a != *b) return false;
    return true;
}

// Reads a waiting key, if any; Esc sets abort, every other key is thrown away.
void check_for_esc() {
    // Reading the key removes it, so keys other than Esc are discarded here.
    if (bios_key_waiting() && bios_read_key() == key::esc) print_channel.abort = 1;
}

// AH is 0 because the byte fills only AL; the BIOS status comes back in AH, where printer_failure
// masks it.
uint16_t bios_print_char(uint16_t port, uint8_t byte) {
    uint16_t ax = byte, bx = 0, cx = 0, dx = port;
    call_interrupt(0x17, ax, bx, cx, dx);
    return ax;
}

// AH carries the serial function (1 send, 2 receive, 3 status) and AL the byte to send.
uint16_t bios_serial(uint8_t function, uint16_t port, uint8_t byte = 0) {
    uint16_t ax = uint16_t(function << 8 | byte), bx = 0, cx = 0, dx = port;
    call_interrupt(0x14, ax, bx, cx, dx);
    return ax;
}

// Incoming bytes are drained first, and only XON and XOFF change flow_state. While XOFF holds, and
// then until both transmitter-empty bits are set, the loop keeps checking for Esc. An abort
// returns 0, so an aborted byte is never counted as a failure.
uint16_t send_serial(uint16_t port, uint8_t byte) {
    PrintChannel& c = print_channel;
    for (;;) {
        // What the printer sends back is read first: it may be holding the output.
        if (serial_status(port) & line_data_ready) {
            uint8_t received = uint8_t(bios_serial(2, port));
            if (received == flow_xon || received == flow_xoff) c.flow_state = received;
            check_for_esc();
            if (c.abort) return 0;
            continue;
        }
        if (c.flow_state != flow_xoff) break;
        // A printer that holds the output and stays silent must not hold the user too.
        check_for_esc();
        if (c.abort) return 0;
    }
    while ((serial_status(port) & line_transmitter_empty) != line_transmitter_empty) {
        check_for_esc();
        if (c.abort) return 0;
    }
    return bios_serial(1, port, byte) & line_time_out;
}

uint16_t send_to_file(uint8_t byte) {
    put_print_byte(byte);
    return print_file_write_failed() ? status_file_write_failed : 0;
}

}  // namespace

// A name matching no entry falls through to channel_file, so any other name is treated as a file
// name.
uint16_t device_code(const char* name) {
    for (const PrintDevice& d : print_device_table)
        if (same_name(d.name, name)) return d.code;
    return channel_file;
}

// The empty name is rejected here because device_code would map it to the file entry.
bool print_device_valid(const char* name) { return name[0] != 0 && device_code(name) != channel_reserved; }

// Clears abort and write_failed for the new job. A COM port counts as present when both
// transmitter-empty bits are set; LPT ports are not probed here.
const char* open_print_channel(const char* name) {
    PrintChannel& c = print_channel;
    c.abort = 0;
    c.write_failed = 0;
    c.kind = uint8_t(device_code(name));
    if (c.kind == channel_file) {
        if (!open_print_file(name, "wb")) {
            close_print_file();
            return "Cannot open print file";
        }
    } else if (c.kind == channel_com1 || c.kind == channel_com2) {
        if ((serial_status(uint16_t(c.kind - channel_com1)) & line_transmitter_empty) !=
            line_transmitter_empty)
            return "Com port not present";
        c.flow_state = flow_xon;
    }
    return "";
}

// Once abort is set, nothing is sent and the key count is not advanced. A reserved code matches no
// branch and sends nothing, with status 0.
uint16_t send_print_byte(uint8_t byte) {
    PrintChannel& c = print_channel;
    if (c.abort) return 0;
    uint16_t status = 0;
    if (c.kind == channel_file) {
        status = send_to_file(byte);
    } else if (c.kind >= channel_lpt1 && c.kind <= channel_lpt3) {
        status = bios_print_char(uint16_t(c.kind - channel_lpt1), byte) & printer_failure;
    } else if (c.kind == channel_com1 || c.kind == channel_com2) {
        status = send_serial(uint16_t(c.kind - channel_com1), byte);
    }
    if (status != 0) c.write_failed = 1;
    if (c.key_check_count % keys_per_check == 0) check_for_esc();
    ++c.key_check_count;
    return status;
}

// The count is reset before every byte, so each byte gets a keyboard check (0 % 8 == 0). The count
// byte allows at most 255 bytes.
uint16_t send_counted(const uint8_t* counted) {
    uint16_t status = 0;
    for (uint16_t i = 1; i <= counted[0] && status == 0; ++i) {
        print_channel.key_check_count = 0;
        status = send_print_byte(counted[i]);
    }
    return status;
}

uint16_t send_counted(const CountedString& sequence) { return send_counted(&sequence.count); }

// The same per-byte keyboard check as send_counted.
uint16_t send_text(const char* text) {
    uint16_t status = 0;
    for (; *text != 0 && status == 0; ++text) {
        print_channel.key_check_count = 0;
        status = send_print_byte(uint8_t(*text));
    }
    return status;
}

uint16_t serial_status(uint16_t port) { return bios_serial(3, port); }

// The send status is not used directly: failures are detected through write_failed, which a failed
// file close also sets.
const char* print_text(const char* text, const char* device) {
    const char* message = open_print_channel(device);
    if (message[0] != 0) return message;
    send_text(text);
    if (print_channel.kind == channel_file && !close_print_file()) print_channel.write_failed = 1;
    // A line that did not reach the printer or the file is not lost without a word.
    return print_channel.write_failed ? "Error writing to print device" : "";
}

void reset_print_channel() { print_channel = PrintChannel{}; }
