// A booted PC whose first parallel port delivers into `sent`, and print jobs started on it.
#pragma once
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/port_sinks.h"
#include "print/band_state.h"
#include "print/postscript_output.h"
#include "print/print_channel.h"
#include "print/print_job.h"
#include "print/printer_table.h"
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
        pc::set_port_sink(pc::PortDevice::lpt1, [this](uint8_t b) {
            sent.push_back(b);
            return true;
        });
    }
    void TearDown() override {
        pc::set_port_sink(pc::PortDevice::lpt1, nullptr);
        reset_band_state();
        reset_printer_table();
    }

    // A job on `printer` started on the first parallel port.
    void begin(uint16_t printer, uint16_t width, uint16_t top = 0, uint16_t left = 0) {
        ASSERT_STREQ(start_print_job(printer, width, 0, left, top, "LPT1"), "");
    }

    // Every row printed, then the job end with form feed (which completes the last band).
    void print_picture(const Picture& picture) {
        for (const Bytes& row : picture) ASSERT_EQ(print_row(row.data()), 0);
        ASSERT_STREQ(end_print_job(1), "");
    }

    static Picture random_picture(uint16_t width, uint16_t height, unsigned seed) {
        std::mt19937 random(seed);
        Picture picture(height, Bytes(width));
        for (Bytes& row : picture)
            for (uint8_t& pixel : row) pixel = uint8_t(random() % 3 == 0 ? 0 : 1);
        return picture;
    }

    Bytes sent;
};
