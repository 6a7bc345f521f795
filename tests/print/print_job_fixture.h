// A booted PC whose first parallel port delivers into `sent`, the print channel open on it, and
// a job set up as the job start does: band state, count and position fields, band buffers.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/port_sinks.h"
#include "print/band_state.h"
#include "print/postscript_output.h"
#include "print/postscript_prolog.h"
#include "print/print_channel.h"
#include "print/printer_table.h"
#include "print/printer_templates.h"
#include "print/row_sink.h"
#include "settings/settings.h"

using Bytes = std::vector<uint8_t>;
using Picture = std::vector<Bytes>;  // rows of 0 (black) and 1 (white)

class PrintJobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::boot(pc::MachineConfig{});
        reset_settings();
        reset_printer_table();
        reset_print_channel();
        pc::set_port_sink(pc::PortDevice::lpt1, [this](uint8_t b) { sent.push_back(b); });
        ASSERT_STREQ(open_print_channel("LPT1"), "");
    }
    void TearDown() override {
        pc::set_port_sink(pc::PortDevice::lpt1, nullptr);
        band_state = BandState{};
        reset_printer_table();
    }

    // The band state and templates of a job on `printer`, and its start sequence sent.
    void begin(uint16_t printer, uint16_t width, uint16_t top = 0, uint16_t left = 0) {
        const PrinterDef& p = printer_table[printer - 1];
        band_state = BandState{};
        band_state.printer_number = printer;
        band_state.print_width = width;
        band_state.top_offset = top;
        band_state.left_offset = left;
        band_state.band_kind = p.band_kind;
        band_state.band_rows = p.band_rows;
        band_state.bit_flags = p.bit_flags;
        if (p.band_kind == band_kind_code::postscript)
            band_state.band_bytes = ps_bits_per_sample == 1 ? uint16_t((width + 7) / 8) : width;
        else if (p.band_rows > 100)
            band_state.band_bytes = uint16_t((width + p.band_rows - 101) / (p.band_rows - 100));
        else
            band_state.band_bytes = width;
        for (int b = 0; b < 3; ++b) {
            buffers[b].assign(band_state.band_bytes + 2u, 0xEE);  // stale bytes a job must not show
            band_state.band_buffer[b] = buffers[b].data();
        }
        set_band_counts();
        set_page_offsets();
        if (p.band_kind == band_kind_code::postscript) {
            send_text(postscript_prolog);
            send_text(ps_parameters);
        } else {
            send_counted(&p.start_seq.count);
        }
    }

    // Every row printed, the last band completed, the end sequence with form feed sent.
    void print_picture(const Picture& picture) {
        for (const Bytes& row : picture) ASSERT_EQ(print_row(row.data()), 0);
        finish_last_band();
        send_counted(&printer_table[band_state.printer_number - 1].end_ff_seq.count);
    }

    static Picture random_picture(uint16_t width, uint16_t height, unsigned seed) {
        std::mt19937 random(seed);
        Picture picture(height, Bytes(width));
        for (Bytes& row : picture)
            for (uint8_t& pixel : row) pixel = uint8_t(random() % 3 == 0 ? 0 : 1);
        return picture;
    }

    Bytes sent;
    Bytes buffers[3];
};
