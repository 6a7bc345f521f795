// VESA BIOS extensions 1.2 on the VGA (INT 10h AH=4Fh), for the extended video drivers:
// controller and mode information, mode set, and the 64 KB window at A0000h moved in
// 64 KB steps over 2 MB of memory. Mode numbers in the data area follow S3's BIOS
// (VESA mode - 98h, so 102h is 6Ah).
#include <cstring>

#include "pc/memory.h"
#include "pc/registers.h"
#include "pc/video_state.h"

namespace pc::video {

namespace {

// Answers the VBE calls from a fixed table of modes. Each entry gives width, height and bits per
// pixel: 4 for planar, 8 for 256 colours, and 15, 16 or 24 for direct colour. The information
// calls describe an entry into the caller's buffer. Mode set turns an entry into a ModeInfo,
// programs the adapter and resets the BIOS data area, and window control moves the 64 KB bank.
// place_vesa_rom writes the window stub, OEM string and mode list at the rom_segment offsets that
// the information calls hand out as far pointers. int10_vesa dispatches on AL and does nothing
// unless the adapter is a VGA; AX = 004Fh means success and 014Fh failure.
struct VesaMode {
    uint16_t number;
    uint16_t width, height;
    uint8_t bits;  // 4 = 16-colour planar
};

const VesaMode vesa_modes[] = {
    {0x100, 640, 400, 8},   {0x101, 640, 480, 8},   {0x102, 800, 600, 4},   {0x103, 800, 600, 8},
    {0x105, 1024, 768, 8},  {0x107, 1280, 1024, 8}, {0x10D, 320, 200, 15},  {0x10E, 320, 200, 16},  {0x10F, 320, 200, 24},
    {0x110, 640, 480, 15},  {0x111, 640, 480, 16},  {0x112, 640, 480, 24},  {0x113, 800, 600, 15},
    {0x114, 800, 600, 16},  {0x115, 800, 600, 24},  {0x116, 1024, 768, 15}, {0x117, 1024, 768, 16},
};

// Offsets in rom_segment; the 8-byte stub, the 17-byte string and the 0FFFFh-terminated list must
// not overlap.
constexpr uint16_t window_function_offset = 0x2720;
constexpr uint16_t oem_string_offset = 0x2730;
constexpr uint16_t mode_list_offset = 0x2750;

// Returns null for numbers not in the table.
const VesaMode* find_vesa(uint16_t number) {
    for (const VesaMode& m : vesa_modes) {
        if (m.number == number) return &m;
    }
    return nullptr;
}

uint16_t bytes_per_line(const VesaMode& v) {
    // Planar rows hold one bit per pixel per plane, so 800 pixels take 100 bytes. Other depths
    // round up to whole bytes: 15 bits take 2 (640 pixels give 1280) and 24 bits take 3 (640 give
    // 1920).
    return v.bits == 4 ? uint16_t(v.width / 8) : uint16_t(v.width * ((v.bits + 7) / 8));
}

ModeInfo mode_info(const VesaMode& v) {
    ModeInfo m;
    m.number = uint8_t(v.number - 0x98);
    m.layout = v.bits == 4 ? Layout::planar : Layout::svga;
    m.width = v.width;
    m.height = v.height;
    m.char_height = v.height >= 400 ? 16 : 8;
    // Character columns are capped at 255 to fit the 8-bit field; rows use 16-line cells from 400
    // lines up.
    m.columns = uint8_t(v.width / 8 > 255 ? 255 : v.width / 8);
    m.rows = uint8_t(v.height / m.char_height);
    m.segment = 0xA000;
    m.bytes_per_row = bytes_per_line(v);
    // A single page of size 0 makes page arguments fall back to 0 and adds no page offset.
    m.page_size = 0;
    m.pages = 1;
    m.bits_per_pixel = v.bits;
    m.vesa_number = v.number;
    return m;
}

uint8_t* buffer(Registers& r, uint32_t size) {
    // A host pointer in the registers takes precedence; otherwise ES:DI is mapped for `size`
    // bytes, and a null result means failure.
    if (r.pointer) return static_cast<uint8_t*>(r.pointer);
    return memory_pointer(r.es, r.di, size);
}

void put16(uint8_t* p, int offset, uint16_t v) {
    p[offset] = uint8_t(v);
    p[offset + 1] = uint8_t(v >> 8);
}

void controller_information(Registers& r) {
    uint8_t* p = buffer(r, 256);
    // On failure only AH is set to 01h, and AL keeps the function number.
    if (!p) return r.set_ah(0x01);
    std::memset(p, 0, 256);
    std::memcpy(p, "VESA", 4);
    put16(p, 0x04, 0x0102);
    put16(p, 0x06, oem_string_offset);
    put16(p, 0x08, rom_segment);
    put16(p, 0x0E, mode_list_offset);
    put16(p, 0x10, rom_segment);
    // Total memory in 64 KB blocks.
    put16(p, 0x12, uint16_t(svga_memory / 0x10000));
    r.ax = 0x004F;
}

void mode_information(Registers& r) {
    // Bits above 1FFh are ignored when looking up the mode.
    const VesaMode* v = find_vesa(r.cx & 0x1FF);
    uint8_t* p = buffer(r, 256);
    if (!v || !p) return void(r.ax = 0x014F);
    std::memset(p, 0, 256);
    uint16_t bpl = bytes_per_line(*v);
    put16(p, 0x00, 0x001B);  // supported, information present, colour, graphics
    p[0x02] = 0x07;          // window A exists, readable, writable
    // Window granularity and size, both in KB.
    put16(p, 0x04, 64);
    put16(p, 0x06, 64);
    put16(p, 0x08, 0xA000);
    put16(p, 0x0C, window_function_offset);
    put16(p, 0x0E, rom_segment);
    put16(p, 0x10, bpl);
    put16(p, 0x12, v->width);
    put16(p, 0x14, v->height);
    p[0x16] = 8;
    p[0x17] = v->height >= 400 ? 16 : 8;
    p[0x18] = v->bits == 4 ? 4 : 1;
    p[0x19] = v->bits;
    p[0x1A] = 1;
    p[0x1B] = v->bits == 4 ? 0x03 : v->bits == 8 ? 0x04 : 0x06;
    uint32_t frame = uint32_t(bpl) * v->height;
    // Planar modes are measured against one 64 KB plane. For mode 102h the frame is 100*600 =
    // 60000 bytes, which fits once, so the field is 0.
    uint32_t pages = (v->bits == 4 ? 0x10000 : svga_memory) / frame;
    p[0x1D] = uint8_t(pages > 0 ? (pages - 1 > 255 ? 255 : pages - 1) : 0);
    // Direct colour: mask sizes and field positions.
    const uint8_t fields[3][8] = {{5, 10, 5, 5, 5, 0, 1, 15}, {5, 11, 6, 5, 5, 0, 0, 0}, {8, 16, 8, 8, 8, 0, 0, 0}};
    int layout = v->bits == 15 ? 0 : v->bits == 16 ? 1 : v->bits == 24 ? 2 : -1;
    // 4- and 8-bit modes leave the colour fields zero.
    if (layout >= 0) std::memcpy(p + 0x1F, fields[layout], 8);
    r.ax = 0x004F;
}

void set_vesa_mode(Registers& r) {
    Card& c = card();
    uint16_t number = r.bx & 0x1FF;
    // Bit 15 asks for video memory to be kept.
    bool keep = r.bx & 0x8000;
    if (number < 0x100) {
        set_mode(uint8_t(number | (keep ? 0x80 : 0)));
        // Standard modes go to set_mode with the keep request in bit 7. The call succeeds only if
        // the BDA then holds the requested mode.
        r.ax = bda8(bda_video_mode) == number ? 0x004F : 0x014F;
        return;
    }
    const VesaMode* v = find_vesa(number);
    if (!v) return void(r.ax = 0x014F);
    ModeInfo m = mode_info(*v);
    c.mode = m;
    program_ega_vga(m);
    if (m.layout == Layout::svga) {
        // The SVGA buffer is sized on first use; it is cleared unless memory is kept.
        if (c.svga.size() != svga_memory) c.svga.assign(svga_memory, 0);
        if (!keep) std::fill(c.svga.begin(), c.svga.end(), 0);
        // 8-bit modes load the default 256-colour DAC unless bit 3 of the VGA control byte is set.
        if (v->bits == 8 && !(bda8(bda_vga_control) & 0x08)) default_dac_vga256();
    } else if (!keep) {
        std::memset(c.planes, 0, sizeof c.planes);
    }
    // The bank window is enabled only for packed and direct-colour modes, and the bank always
    // restarts at 0.
    c.svga_window = m.layout == Layout::svga;
    c.svga_bank = 0;
    set_bda8(bda_video_mode, m.number);
    set_bda16(bda_columns, m.columns);
    set_bda16(bda_page_size, 0);
    set_bda16(bda_page_start, 0);
    // Clears the cursor slots of all eight pages.
    for (uint16_t i = 0; i < 16; i += 2) set_bda16(bda_cursor_positions + i, 0);
    set_bda8(bda_active_page, 0);
    set_bda8(bda_rows_less_one, uint8_t(m.rows - 1));
    set_bda16(bda_character_height, m.char_height);
    set_bda8(bda_ega_control, uint8_t(0x60 | (keep ? 0x80 : 0)));
    // Points the graphics font vector at the ROM font that matches the cell height.
    set_vector(0x43, rom_segment, m.char_height == 16 ? rom_offset_8x16 : rom_offset_8x8);
    changed();
    r.ax = 0x004F;
}

void window_control(Registers& r) {
    Card& c = card();
    // Only window A (BL = 0) is offered.
    if (r.bl() != 0) return void(r.ax = 0x014F);  // no window B
    if (r.bh() == 0x01) {
        r.dx = c.svga_bank;
        r.ax = 0x004F;
        return;
    }
    // Only BH = 0 sets the bank, and the bank must lie below the number of 64 KB blocks in
    // svga_memory.
    if (r.bh() != 0x00 || r.dx >= svga_memory / 0x10000) return void(r.ax = 0x014F);
    c.svga_bank = uint8_t(r.dx);
    changed();
    r.ax = 0x004F;
}

}  // namespace

void place_vesa_rom() {
    // The window function FAR CALLed by drivers: PUSH AX; MOV AX,4F05h; INT 10h; POP AX; RETF.
    static const uint8_t window_function[] = {0x50, 0xB8, 0x05, 0x4F, 0xCD, 0x10, 0x58, 0xCB};
    static const char oem[] = "VGA with VBE 1.2";
    // Each write is skipped if its ROM range cannot be mapped.
    if (uint8_t* p = memory_pointer(rom_segment, window_function_offset, sizeof window_function))
        std::memcpy(p, window_function, sizeof window_function);
    if (uint8_t* p = memory_pointer(rom_segment, oem_string_offset, sizeof oem)) std::memcpy(p, oem, sizeof oem);
    constexpr size_t count = sizeof vesa_modes / sizeof vesa_modes[0];
    if (uint8_t* p = memory_pointer(rom_segment, mode_list_offset, 2 * (count + 1))) {
        for (size_t i = 0; i < count; ++i) put16(p, int(2 * i), vesa_modes[i].number);
        put16(p, int(2 * count), 0xFFFF);
    }
}

void int10_vesa(Registers& r) {
    if (!is_vga()) return;
    switch (r.al()) {
        case 0x00: controller_information(r); break;
        case 0x01: mode_information(r); break;
        case 0x02: set_vesa_mode(r); break;
        case 0x03: {
            const ModeInfo& m = card().mode;
            // Reports the VESA number after a VESA mode set, otherwise the BDA's mode byte.
            r.bx = m.vesa_number ? m.vesa_number : bda8(bda_video_mode);
            r.ax = 0x004F;
            break;
        }
        case 0x05: window_control(r); break;
        default: r.ax = 0x014F; break;  // 04h (state), 06h, 07h: not offered
    }
}

}  // namespace pc::video
