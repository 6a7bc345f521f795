// Video BIOS functions 0Ch/0Dh: one pixel in every graphics mode, through the same
// memory and registers a program would use. Colour bit 7 XORs the colour onto the pixel
// (not in 256-colour modes). Pixels outside the mode's area are ignored.
#include "pc/vga_registers.h"
#include "pc/video_adapter.h"
#include "pc/video_state.h"

namespace pc::video {

namespace {

// Reads and writes single pixels for the BIOS pixel calls by turning (x, y) into an address in the
// memory layout the mode uses; linear turns a segment:offset pair into a flat address. The packed
// CGA, Hercules, AT&T and two-colour layouts share packed_location, which yields a byte address
// plus a bit shift and mask. The 256-colour, VESA, deb16 and planar layouts are handled case by
// case in put_pixel and get_pixel. The pc entry points take the mode from pixel_mode and forward
// to these two, which first drop text modes and pixels outside the mode's width and height.
uint32_t linear(uint16_t segment, uint32_t offset) { return (uint32_t(segment) << 4) + offset; }

// Packed modes: where pixel (x, y) lives, and how many bits it has.
struct Packed {
    // Flat address of the byte that holds the pixel.
    uint32_t address;
    // Bit position of the pixel's lowest bit; the leftmost pixel sits in the byte's highest bits.
    int shift;
    // Unshifted mask for the pixel's bit width: 3 for four-colour and 1 for two-colour layouts.
    uint8_t mask;
};

// Fills p and returns true only for the four packed layouts; for any other layout p is left unset
// and the caller falls through to its own switch. CGA rows interleave, with even rows in the first
// 2000h bank and odd rows in the second. For example, cga4 pixel (5, 3) gives offset 2000h + 80*1
// + 1 = 2051h and shift 6 - 2*1 = 4, so bits 5-4 hold it.
bool packed_location(const ModeInfo& m, uint8_t page, uint16_t x, uint16_t y, Packed& p) {
    switch (m.layout) {
        case Layout::cga4:
            p.address = linear(0xB800, 0x2000u * (y & 1) + 80u * (y >> 1) + (x >> 2));
            p.shift = 6 - 2 * (x & 3);
            p.mask = 3;
            return true;
        case Layout::cga2:
            // Hercules is the only packed layout that honours the page. Its rows are 90 bytes of
            // eight pixels each.
            if (hercules_graphics()) {
                // Four banks of 2000h, page 0 at B000h and page 1 at B800h.
                p.address = linear((page & 1) ? 0xB800 : 0xB000, 0x2000u * (y & 3) + 90u * (y >> 2) + (x >> 3));
            } else {
                p.address = linear(0xB800, 0x2000u * (y & 1) + 80u * (y >> 1) + (x >> 3));
            }
            p.shift = 7 - (x & 7);
            p.mask = 1;
            return true;
        case Layout::att2:
            // Four banks chosen by y & 3, each row 80 bytes.
            p.address = linear(0xB800, 0x2000u * (y & 3) + 80u * (y >> 2) + (x >> 3));
            p.shift = 7 - (x & 7);
            p.mask = 1;
            return true;
        case Layout::linear2:
            // One bank with no interleave: 80 bytes a row.
            p.address = linear(0xA000, 80u * y + (x >> 3));
            p.shift = 7 - (x & 7);
            p.mask = 1;
            return true;
        default: return false;
    }
}

// Offset from A0000h; a page past the mode's count falls back to page 0. For example, with 80
// bytes a row and page_size 8000h, page 1 pixel (100, 10) gives 8000h + 800 + 12 = 832Ch. VESA
// modes have page_size 0, so the page adds nothing there.
uint32_t planar_offset(const ModeInfo& m, uint8_t page, uint16_t x, uint16_t y) {
    uint32_t p = page < m.pages ? page : 0;
    return p * m.page_size + uint32_t(y) * m.bytes_per_row + (x >> 3);
}

// A mode's picture area: Hercules graphics when the card shows it, else the BIOS mode.
const ModeInfo& pixel_mode(ModeInfo& herc) {
    // herc is storage that the caller owns, so the reference returned stays valid after this
    // function returns.
    if (hercules_graphics()) {
        herc = hercules_mode();
        return herc;
    }
    return current_mode();
}

}  // namespace

void put_pixel(const ModeInfo& m, uint8_t page, uint16_t x, uint16_t y, uint8_t colour) {
    if (m.layout == Layout::text || x >= m.width || y >= m.height) return;
    // Only the packed, deb16 and planar branches look at this flag; the 256-colour and VESA
    // branches store the whole colour byte.
    bool xor_it = colour & colour_xor;
    Packed p;
    if (packed_location(m, page, x, y, p)) {
        uint8_t byte = video_memory_read(p.address);
        // The colour is cut to the pixel's width before shifting; for example, colour 83h in cga4
        // at shift 4 gives 30h.
        uint8_t bits = uint8_t((colour & p.mask) << p.shift);
        if (xor_it) byte ^= bits;
        else byte = uint8_t((byte & ~(p.mask << p.shift)) | bits);
        video_memory_write(p.address, byte);
        return;
    }
    switch (m.layout) {
        case Layout::linear256:
            // One byte per pixel, 320 to a row; the page is ignored.
            video_memory_write(linear(0xA000, 320u * y + x), colour);
            return;
        case Layout::svga: {
            // 256-colour VESA modes only; the BIOS draws no direct-colour pixels.
            Card& c = card();
            // Writes straight into the card's whole SVGA buffer, not through the bank window. An
            // index past the buffer is dropped, and changed() is only called when something was
            // stored.
            uint32_t index = uint32_t(y) * m.bytes_per_row + x;
            if (m.bits_per_pixel == 8 && index < c.svga.size()) {
                c.svga[index] = colour;
                changed();
            }
            return;
        }
        case Layout::deb16: {
            // Four planes 8000h apart from A0000h, each interleaved four ways like att2; colour
            // bit k goes to plane k.
            uint32_t offset = 0x2000u * (y & 3) + 80u * (y >> 2) + (x >> 3);
            uint8_t bit = uint8_t(0x80 >> (x & 7));
            for (int k = 0; k < 4; ++k) {
                uint32_t address = 0xA0000 + 0x8000u * k + offset;
                uint8_t byte = video_memory_read(address);
                bool on = (colour >> k) & 1;
                // XOR flips only the planes whose colour bit is set.
                if (xor_it) byte = on ? byte ^ bit : byte;
                else byte = on ? (byte | bit) : (byte & ~bit);
                video_memory_write(address, byte);
            }
            return;
        }
        case Layout::planar: {
            // Set/reset spreads the colour over the planes, the bit mask picks the pixel;
            // the dummy read loads the latches that keep the other seven pixels.
            write_seq(seq_map_mask, all_planes);
            // Clearing the write-mode bits selects write mode 0, in which set/reset applies.
            write_gc(gc_mode, card().gc[gc_mode] & ~gc_write_mode);
            write_gc(gc_bit_mask, uint8_t(0x80 >> (x & 7)));
            write_gc(gc_set_reset, colour & 0x0F);
            write_gc(gc_enable_set_reset, all_planes);
            write_gc(gc_data_rotate, xor_it ? gc_function_xor : 0x00);
            uint32_t address = 0xA0000 + planar_offset(m, page, x, y);
            video_memory_read(address);
            // Every plane takes the set/reset value, so the data byte written does not matter.
            video_memory_write(address, 0xFF);
            // Returns the bit mask, set/reset enable and function register to pass-through values;
            // gc_mode keeps write mode 0.
            write_gc(gc_bit_mask, 0xFF);
            write_gc(gc_enable_set_reset, 0x00);
            write_gc(gc_data_rotate, 0x00);
            return;
        }
        default: return;
    }
}

// Returns 0 for text modes, pixels outside the mode and layouts it does not know.
uint8_t get_pixel(const ModeInfo& m, uint8_t page, uint16_t x, uint16_t y) {
    if (m.layout == Layout::text || x >= m.width || y >= m.height) return 0;
    Packed p;
    if (packed_location(m, page, x, y, p)) return uint8_t((video_memory_read(p.address) >> p.shift) & p.mask);
    switch (m.layout) {
        case Layout::linear256: return video_memory_read(linear(0xA000, 320u * y + x));
        case Layout::svga: {
            Card& c = card();
            uint32_t index = uint32_t(y) * m.bytes_per_row + x;
            return m.bits_per_pixel == 8 && index < c.svga.size() ? c.svga[index] : 0;
        }
        case Layout::deb16: {
            uint32_t offset = 0x2000u * (y & 3) + 80u * (y >> 2) + (x >> 3);
            uint8_t colour = 0;
            for (int k = 0; k < 4; ++k) {
                // Rebuilds the colour from the pixel's bit in each of the four planes.
                if (video_memory_read(0xA0000 + 0x8000u * k + offset) & (0x80 >> (x & 7))) colour |= uint8_t(1 << k);
            }
            return colour;
        }
        case Layout::planar: {
            uint32_t address = 0xA0000 + planar_offset(m, page, x, y);
            uint8_t colour = 0;
            uint8_t mode = card().gc[gc_mode];
            // Read mode 0 returns plane data rather than a colour-compare result; the caller's
            // mode is put back afterwards.
            write_gc(gc_mode, mode & ~gc_read_compare);  // read mode 0
            for (uint8_t k = 0; k < 4; ++k) {
                // Each read returns only the plane that read map select names.
                write_gc(gc_read_map_select, k);
                if (video_memory_read(address) & (0x80 >> (x & 7))) colour |= uint8_t(1 << k);
            }
            write_gc(gc_read_map_select, 0);
            write_gc(gc_mode, mode);
            return colour;
        }
        default: return 0;
    }
}

}  // namespace pc::video

namespace pc {

void bios_write_pixel(uint8_t colour, uint8_t page, uint16_t x, uint16_t y) {
    // Backing store for pixel_mode's Hercules description; it lives for the whole call.
    video::ModeInfo herc;
    const video::ModeInfo& m = video::pixel_mode(herc);
    video::put_pixel(m, page, x, y, colour);
}

uint8_t bios_read_pixel(uint8_t page, uint16_t x, uint16_t y) {
    video::ModeInfo herc;
    return video::get_pixel(video::pixel_mode(herc), page, x, y);
}

}  // namespace pc
