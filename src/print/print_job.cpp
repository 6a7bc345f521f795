// Job start and end around the rows that the row pipeline sends to print_row.
#include "print/print_job.h"

#include "print/band_state.h"
#include "print/postscript_output.h"
#include "print/postscript_prolog.h"
#include "print/print_channel.h"
#include "print/printer_table.h"
#include "print/printer_templates.h"
#include "print/row_sink.h"
#include "run/line_files.h"
#include "run/memory_blocks.h"

namespace {

constexpr const char* write_error = "Error writing to print device";

uint16_t ceil_div(uint16_t value, uint16_t divisor) {
    return uint16_t((uint32_t(value) + divisor - 1) / divisor);
}

uint16_t band_bytes_for(const BandState& b) {
    if (b.band_kind == band_kind_code::postscript)
        return ps_bits_per_sample == 1 ? ceil_div(b.print_width, 8) : b.print_width;
    if (b.band_kind == band_kind_code::one_pass && b.band_rows > 100)
        return ceil_div(b.print_width, uint16_t(b.band_rows - 100));
    return b.print_width;
}

uint16_t send_start(const PrinterDef& printer) {
    if (printer.band_kind != band_kind_code::postscript) return send_counted(printer.start_seq);
    // A prolog that did not get through is a failure even when the parameter line does.
    const uint16_t prolog_status = send_text(postscript_prolog);
    const uint16_t status = send_text(ps_parameters);
    return status != 0 ? status : prolog_status;
}

const char* allocate_buffers(uint16_t band_kind, uint16_t band_bytes) {
    const uint16_t buffers =
        band_kind == band_kind_code::three_passes || band_kind == band_kind_code::three_bytes_a_column ? 3
                                                                                                       : 1;
    for (uint16_t i = 0; i < buffers; ++i) {
        const char* message = alloc_band_buffer(uint16_t(band_bytes + 2), band_state.band_buffer[i]);
        if (message[0] != 0) return message;
    }
    return "";
}

// The steps after the channel is open; a message here leaves the channel to be closed.
const char* start_on_open_channel(const PrinterDef& printer) {
    if (send_start(printer) != 0) return write_error;
    if (print_channel.abort) return "user abort";
    return allocate_buffers(printer.band_kind, band_state.band_bytes);
}

}  // namespace

const char* alloc_band_buffer(uint16_t size, uint8_t*& buffer) {
    if (buffer != nullptr) {
        if (!free_far(buffer)) return "Error freeing memory";
        buffer = nullptr;
    }
    buffer = static_cast<uint8_t*>(alloc_far(size));
    return buffer != nullptr ? "" : "Insufficient memory";
}

const char* start_print_job(uint16_t printer_number, uint16_t print_width, uint16_t print_height,
                            uint16_t left_offset, uint16_t top_offset, const char* device) {
    BandState& b = band_state;
    b.printer_number = printer_number;
    b.print_width = print_width;
    b.print_height = print_height;
    b.left_offset = left_offset;
    b.top_offset = top_offset;
    if (printer_number < 1 || printer_number > printer_table_size) return "Invalid printer";
    const PrinterDef& printer = printer_table[printer_number - 1];
    b.band_kind = printer.band_kind;
    b.band_rows = printer.band_rows;
    b.bit_flags = printer.bit_flags;
    if (!print_device_valid(device)) return "Invalid print device";
    b.band_bytes = band_bytes_for(b);
    set_band_counts();
    set_page_offsets();
    const char* message = open_print_channel(device);
    if (message[0] != 0) return message;
    message = start_on_open_channel(printer);
    if (message[0] != 0) {
        // The job never runs, so its print file is not left open behind it.
        if (print_channel.kind == channel_file) close_print_file();
        return message;
    }
    b.row_count = 0;
    return "";
}

const char* end_print_job(uint16_t form_feed) {
    finish_last_band();
    const PrinterDef& printer = printer_table[band_state.printer_number - 1];
    send_counted(form_feed == 1 ? printer.end_ff_seq : printer.end_seq);
    // The last buffered bytes of a print file are written by the close.
    if (print_channel.kind == channel_file && !close_print_file()) print_channel.write_failed = 1;
    return print_channel.write_failed ? write_error : "";
}
