// The drawing module's front: the fourteen drawing modes with their parameters and chosen
// operations, the current mode, and the built-in mode list. Each call checks the limits and
// makes one indirect call through the operations copied at mode selection.
#include "video/drawing.h"

#include "video/detect.h"
#include "video/drawing_ops.h"
#include "video/video_mode.h"

namespace {

constexpr uint16_t no_limit = 65535;

// Every packed and planar mode has the same operations within its kind; only the numbers differ.
constexpr DrawingMode mode(uint16_t number, uint16_t width, uint16_t height, uint16_t segment, uint16_t bytes_per_row,
                           uint16_t bank_mask, uint16_t bank_shift, uint16_t bits, WriteRowOp write, ReadRowOp read,
                           ScrollOp up, ScrollOp down, ScrollOp left, ScrollOp right) {
    return DrawingMode{number,    width,      height,     segment, bytes_per_row, uint16_t(bank_mask ? 0x2000 : 0),
                       bank_mask, bank_shift, bits,       write,   read,          up,
                       down,      left,       right};
}

const DrawingMode drawing_modes[] = {
    mode(0x04, 320, 200, 0xB800, 80, 1, 1, 2, write_bit_pairs, read_bios_pixels, row_copy_up, row_copy_down,
         packed_shift_left, packed_shift_right),
    mode(0x06, 640, 200, 0xB800, 80, 1, 1, 1, write_single_bits, read_bios_pixels, row_copy_up, row_copy_down,
         packed_shift_left, packed_shift_right),
    mode(0x07, 720, 348, 0xB000, 90, 3, 2, 1, write_single_bits, read_bios_pixels, row_copy_up, row_copy_down,
         packed_shift_left, packed_shift_right),
    mode(0x0D, 320, 200, 0xA000, 40, 0, 0, 1, write_planar_16, read_planes, latch_move_up, latch_move_down,
         planar_shift_left, planar_shift_right),
    mode(0x0E, 640, 200, 0xA000, 80, 0, 0, 1, write_planar_16, read_planes, latch_move_up, latch_move_down,
         planar_shift_left, planar_shift_right),
    mode(0x0F, 640, 350, 0xA000, 80, 0, 0, 1, write_planar_2, read_planes, latch_move_up, latch_move_down,
         planar_shift_left, planar_shift_right),
    mode(0x10, 640, 350, 0xA000, 80, 0, 0, 1, write_planar_16, read_planes, latch_move_up, latch_move_down,
         planar_shift_left, planar_shift_right),
    mode(0x11, 640, 480, 0xA000, 80, 0, 0, 1, write_planar_2, read_planes, latch_move_up, latch_move_down,
         planar_shift_left, planar_shift_right),
    mode(0x12, 640, 480, 0xA000, 80, 0, 0, 1, write_planar_16, read_planes, latch_move_up, latch_move_down,
         planar_shift_left, planar_shift_right),
    mode(0x13, 320, 200, 0xA000, 320, 0, 0, 8, write_bytes, read_bytes, row_copy_up, row_copy_down, byte_move_left,
         byte_move_right),
    mode(0x40, 640, 400, 0xB800, 80, 3, 2, 1, write_single_bits, read_bios_pixels, row_copy_up, row_copy_down,
         packed_shift_left, packed_shift_right),
    mode(0x42, 640, 400, 0xA000, 80, 3, 2, 1, write_four_plane_bits, read_bios_pixels, scroll_refused,
         scroll_refused, scroll_refused, scroll_refused),
    mode(drawing_mode_driver, no_limit, no_limit, 0, 0, 0, 0, 8, write_driver_row, read_driver_row,
         driver_scroll_up_op, driver_scroll_down_op, driver_scroll_left_op, driver_scroll_right_op),
    mode(drawing_mode_bios, no_limit, no_limit, 0, 0, 0, 0, 8, write_bios_pixels, read_bios_pixels, scroll_refused,
         scroll_refused, scroll_refused, scroll_refused),
};

// The MCGA has no graphics controller: its mode 11h is one plain bit a pixel at A000h, and
// the planar writes would leave stray bits at the ragged ends of rows.
const DrawingMode mcga_mode_11h = mode(0x11, 640, 480, 0xA000, 80, 0, 0, 1, write_single_bits, read_bios_pixels,
                                       row_copy_up, row_copy_down, packed_shift_left, packed_shift_right);

bool mcga_fitted() {
    const uint16_t code = detect_display();
    return code == display_mcga_ega || code == display_mcga_mono || code == display_mcga_colour;
}

// Before any selection every row and scroll is refused.
DrawingMode current = mode(0, 0, 0, 0, 0, 0, 0, 0, write_nothing, read_nothing, scroll_refused, scroll_refused,
                           scroll_refused, scroll_refused);

struct BuiltinMode {
    uint16_t mode_number, width, height, colours;
    const char* family;
};

// Mode 07h stands for the Hercules graphics page, 40h for the AT&T 640 x 400 mode and 42h for
// a 640 x 400 16-colour mode of four bit planes.
const BuiltinMode builtin_modes[] = {
    {0x04, 320, 200, 4, "CGA "},  {0x06, 640, 200, 2, "CGA "},   {0x07, 720, 348, 2, "HERC"},
    {0x0D, 320, 200, 16, "EGA "}, {0x0E, 640, 200, 16, "EGA "},  {0x0F, 640, 350, 2, "EGA "},
    {0x10, 640, 350, 16, "EGA "}, {0x11, 640, 480, 2, "MCGA"},   {0x12, 640, 480, 16, "VGA "},
    {0x13, 320, 200, 256, "MCGA"}, {0x40, 640, 400, 2, "ATT "},  {0x42, 640, 400, 16, "DEB "},
};
constexpr uint16_t builtin_list_length = sizeof builtin_modes / sizeof builtin_modes[0];
uint16_t builtin_cursor = 0;

}  // namespace

uint16_t select_drawing_mode(uint16_t mode_number) {
    if (mode_number == 0x11 && mcga_fitted()) {
        current = mcga_mode_11h;
        return 0;
    }
    for (const DrawingMode& m : drawing_modes) {
        if (m.mode_number == mode_number) {
            current = m;
            return 0;
        }
    }
    return 1;
}

DrawingModeLimits current_drawing_limits() { return {current.mode_number, current.width_limit, current.height_limit}; }

void put_row(uint16_t y, uint16_t x1, uint16_t x2, const uint8_t* pixels) {
    // No clipping: a row that does not fit is dropped whole.
    if (y >= current.height_limit || x1 >= current.width_limit || x2 >= current.width_limit || x1 > x2) return;
    current.write_row(current, y, x1, x2, pixels);
}

uint16_t get_row(uint16_t y, uint16_t x1, uint16_t x2, uint8_t* buffer) {
    if (y < current.height_limit && x1 < current.width_limit) current.read_row(current, y, x1, x2, buffer);
    return 0;
}

uint16_t scroll_up(uint16_t n) {
    if (n == 0 || n >= current.height_limit) return scroll_not_done;
    return current.scroll_up(current, n);
}

uint16_t scroll_down(uint16_t n) {
    if (n == 0 || n >= current.height_limit) return scroll_not_done;
    return current.scroll_down(current, n);
}

uint16_t scroll_left(uint16_t n) {
    if (n == 0 || n >= current.width_limit) return scroll_not_done;
    return current.scroll_left(current, n);
}

uint16_t scroll_right(uint16_t n) {
    if (n == 0 || n >= current.width_limit) return scroll_not_done;
    return current.scroll_right(current, n);
}

uint16_t builtin_mode(uint16_t next, uint16_t& width, uint16_t& height, uint16_t& colours, const char*& family) {
    builtin_cursor = next == 0 ? 0 : uint16_t(builtin_cursor + 1);
    if (builtin_cursor >= builtin_list_length) {
        builtin_cursor = builtin_list_length;
        width = height = colours = 0;
        family = "";
        return 0;
    }
    const BuiltinMode& b = builtin_modes[builtin_cursor];
    width = b.width;
    height = b.height;
    colours = b.colours;
    family = b.family;
    return b.mode_number;
}
