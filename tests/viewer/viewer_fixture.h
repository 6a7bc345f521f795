// A booted PC with its mode table built, the settings at their defaults, and helpers that
// set up a picture as the viewer does, feed rows to the pipeline and read the screen back.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/machine_fixture.h"
#include "common/pipeline_view.h"
#include "console/console.h"
#include "pc/machine.h"
#include "readers/gif_reader.h"
#include "readers/image_info.h"
#include "settings/settings.h"
#include "video/detect.h"
#include "video/drawing.h"
#include "video/mode_selection.h"
#include "video/video_mode.h"
#include "viewer/colour_map.h"
#include "viewer/dither.h"
#include "viewer/file_type.h"
#include "viewer/image_mode.h"
#include "viewer/row_interface.h"
#include "viewer/view_geometry.h"

class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override { boot(pc::Adapter::vga); }

    static void boot(pc::Adapter adapter) {
        pc::MachineConfig config;
        config.adapter = adapter;
        boot_program(config);
        uint16_t error = 0;
        video_mode_setup(0, error);
        // No error lines or pauses in the way of the pictures.
        report_errors = 0;
    }

    // An image of w x h at (left, top) on a logical screen of sw x sh, with a grey ramp
    // palette whose entry 1 is white: the background (0) and the colour standing out
    // against it (1) are then already display colours 0 and 1, so on a 256-colour screen
    // every pixel shows its own index.
    static void describe_image(uint16_t w, uint16_t h, uint16_t colours = 256, uint16_t left = 0,
                               uint16_t top = 0, uint16_t sw = 0, uint16_t sh = 0) {
        image_info.screen_width = sw ? sw : uint16_t(left + w);
        image_info.screen_height = sh ? sh : uint16_t(top + h);
        image_info.image_left = left;
        image_info.image_top = top;
        image_info.image_width = w;
        image_info.image_height = h;
        image_info.bits_per_output_pixel = 8;
        image_info.colour_count = colours;
        for (int i = 0; i < 256; ++i) image_info.palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
        image_info.palette[1] = {255, 255, 255};
    }

    // Enters the mode as the viewer does and opens the whole window on the picture at the
    // given scales (prescale "manual").
    static void show_in_mode(uint16_t bios_mode, uint16_t scale_x = 100, uint16_t scale_y = 100) {
        const uint16_t entry = entry_of(bios_mode);
        ASSERT_NE(entry, 0) << "mode " << bios_mode;
        settings.scale_x_percent = scale_x;
        settings.scale_y_percent = scale_y;
        size_view(entry, 2);
        enter_view_at(0, 0);
        start_decode();
    }

    static void start_decode() {
        row_y = image_info.image_top;
        row_x = 0;
        interlace_pass = 0;
        stop_requested = 0;
        image_done = 0;
    }

    static void deliver(const std::vector<uint8_t>& pixels) {
        std::memcpy(row_buffer, pixels.data(), pixels.size());
        put_image_row();
    }

    // Every row of the image filled with one value.
    static void deliver_flat(uint8_t value) {
        std::vector<uint8_t> row(image_info.image_width, value);
        for (uint16_t y = 0; y < image_info.image_height && !image_done && !stop_requested; ++y) deliver(row);
    }

    static std::vector<uint8_t> screen_row(uint16_t y, uint16_t x1, uint16_t x2) {
        std::vector<uint8_t> pixels(x2 - x1 + 1);
        get_row(y, x1, x2, pixels.data());
        return pixels;
    }

    static void clear_screen_row(uint16_t y, uint16_t width, uint8_t value) {
        std::vector<uint8_t> pixels(width, value);
        put_row(y, 0, uint16_t(width - 1), pixels.data());
    }
};
