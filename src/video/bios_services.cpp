/*
 * BIOS INT 10h helpers for the cursor, text output and palettes, all working on page 0 except
 * recolour_cells, plus the Hercules graphics set-up the BIOS cannot do. Function 09h does not move
 * the cursor, so write_char_attr advances it itself and sends control characters through teletype
 * output. Palettes are set either as the 16 palette registers or through DAC blocks.
 */
#include "video/bios_services.h"

#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/registers.h"
#include "pc/video_bios.h"

namespace {

constexpr uint8_t video_interrupt = 0x10;

// The Hercules card's ports and the bits we set in them.
constexpr uint16_t herc_mode_port = 0x3B8;
constexpr uint16_t herc_config_port = 0x3BF;
constexpr uint16_t herc_crtc_index = 0x3B4;
constexpr uint16_t herc_crtc_data = 0x3B5;
constexpr uint8_t herc_config_allow_graphics = 0x01;
constexpr uint8_t herc_config_map_page1 = 0x02;
constexpr uint8_t herc_mode_graphics = 0x02;
constexpr uint8_t herc_mode_video_on = 0x08;

// The video fields of the BIOS data area the Hercules set-up fills.
constexpr uint16_t bda = 0x0040;
constexpr uint16_t bda_video_mode = 0x49;
constexpr uint16_t bda_columns = 0x4A;
constexpr uint16_t bda_page_length = 0x4C;
constexpr uint16_t bda_page_start = 0x4E;
constexpr uint16_t bda_cursor_positions = 0x50;
constexpr uint16_t bda_cursor_type = 0x60;
constexpr uint16_t bda_active_page = 0x62;
constexpr uint16_t bda_crtc_port = 0x63;
constexpr uint16_t bda_mode_select = 0x65;
constexpr uint16_t bda_palette = 0x66;

void palette_call(pc::Registers& r) { pc::raise_interrupt(video_interrupt, r); }

// Bell, backspace, line feed and carriage return, which function 09h would draw as glyphs.
bool is_teletype_control(uint8_t c) { return c == 0x07 || c == 0x08 || c == 0x0A || c == 0x0D; }

}  // namespace

uint16_t get_video_mode() {
    uint8_t mode = 0, columns = 0, page = 0;
    pc::bios_get_mode(mode, columns, page);
    return mode;
}

void set_video_mode(uint16_t mode_number) {
    // The other registers are cleared for the BIOSes of extended modes that read them.
    pc::Registers r;
    // AH = 0 selects set-mode, and only the low byte of the mode number is passed in AL.
    r.ax = mode_number & 0x00FF;
    pc::raise_interrupt(video_interrupt, r);
}

void hercules_graphics_on(uint16_t page_flag) {
    // The BIOS knows nothing of Hercules graphics: give its data area the values that keep
    // it from touching the card, then program the card ourselves.
    constexpr uint8_t graphics_shown = herc_mode_graphics | herc_mode_video_on;  // page 0
    // Mode 7 marks the monochrome adapter. A page length of 8000h bytes covers one 32 KB graphics
    // page.
    pc::poke8(bda, bda_video_mode, 0x07);
    pc::poke16(bda, bda_columns, 80);
    pc::poke16(bda, bda_page_length, 0x8000);
    pc::poke16(bda, bda_page_start, 0);
    // Sixteen bytes, a row and column pair for each of eight pages.
    for (uint16_t i = 0; i < 16; ++i) pc::poke8(bda, uint16_t(bda_cursor_positions + i), 0);
    pc::poke16(bda, bda_cursor_type, 0x0000);
    pc::poke8(bda, bda_active_page, 0);
    pc::poke16(bda, bda_crtc_port, herc_crtc_index);
    // The stored mode-select copy matches what is finally written to port 3B8h.
    pc::poke8(bda, bda_mode_select, graphics_shown);
    pc::poke8(bda, bda_palette, 0);

    // Graphics is always allowed. The second page is also mapped when bit 0 of page_flag is set.
    pc::port_out(herc_config_port, herc_config_allow_graphics | ((page_flag & 1) ? herc_config_map_page1 : 0));
    pc::port_out(herc_mode_port, 0x00);  // display off while reprogramming
    static const uint8_t crtc[][2] = {{0x00, 0x35}, {0x01, 0x2D}, {0x02, 0x2E},
                                      {0x03, 0x07}, {0x04, 0x5B}, {0x05, 0x02},
                                      {0x06, 0x57}, {0x07, 0x57}, {0x09, 0x03}};
    // Each pair is a CRTC register index written to the index port, then its value written to the
    // data port.
    for (const auto& reg : crtc) {
        pc::port_out(herc_crtc_index, reg[0]);
        pc::port_out(herc_crtc_data, reg[1]);
    }
    pc::port_out(herc_mode_port, graphics_shown);
    // Zeroes 64 KB from segment B000h in words. The 32-bit counter lets the loop reach 10000h
    // without 16-bit wrap.
    for (uint32_t offset = 0; offset < 0x10000; offset += 2) pc::poke16(0xB000, uint16_t(offset), 0);
}

void get_cursor(uint8_t& row, uint8_t& column) { pc::bios_get_cursor(0, row, column); }

void set_cursor(uint8_t row, uint8_t column) { pc::bios_set_cursor(0, row, column); }

void write_char_attr(uint8_t character, uint8_t attribute, uint16_t count) {
    // A zero count would otherwise still write through the BIOS and leave the cursor unchanged.
    if (count == 0) return;
    if (is_teletype_control(character)) {
        for (uint16_t i = 0; i < count; ++i) teletype_char(character);
        return;
    }
    uint8_t row = 0, column = 0;
    get_cursor(row, column);
    pc::bios_write_char_attr(character, attribute, 0, count);
    // Long counts are not wrapped here; the column simply moves on.
    set_cursor(row, uint8_t(column + count));
}

void write_string_attr(const char* text, uint8_t attribute) {
    for (; *text != '\0'; ++text) write_char_attr(uint8_t(*text), attribute, 1);
}

// Works on the active page: each step reads the character under the cursor, rewrites it with the
// new attribute and moves one column right.
void recolour_cells(uint8_t attribute, uint16_t count) {
    uint8_t mode = 0, columns = 0, page = 0;
    pc::bios_get_mode(mode, columns, page);
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t character = pc::bios_read_char_attr(page) & 0xFF;
        pc::bios_write_char_attr(character, attribute, page, 1);
        uint8_t row = 0, column = 0;
        pc::bios_get_cursor(page, row, column);
        pc::bios_set_cursor(page, row, uint8_t(column + 1));
    }
}

// Page 0 with attribute 07h.
void teletype_char(uint8_t character) { pc::bios_teletype(character, 0, 0x07); }

void set_palette_registers(const uint8_t* table) {
    for (uint16_t reg = 0; reg < 16; ++reg) {
        pc::Registers r;
        r.ax = 0x1000;
        // AX 1000h sets one palette register: BL is the register index and BH the value taken from
        // table.
        r.bx = uint16_t(table[reg] << 8 | reg);
        palette_call(r);
    }
}

// AX 1012h loads a block of DAC registers starting at register 0, three bytes (red, green, blue)
// per register, so table must hold 768 bytes.
void set_dac_256(const uint8_t* table) {
    pc::Registers r;
    r.ax = 0x1012;
    r.bx = 0;
    r.cx = 256;
    r.pointer = const_cast<uint8_t*>(table);
    palette_call(r);
}

void set_dac_16(const uint8_t* table) {
    static const uint8_t identity[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    set_palette_registers(identity);
    // Sixteen DAC pages of sixteen registers, page 0: the palette registers now index
    // DAC registers 0..15 directly.
    pc::Registers paging;
    paging.ax = 0x1013;
    paging.bx = 0x0100;
    palette_call(paging);
    pc::Registers page;
    page.ax = 0x1013;
    page.bx = 0x0001;
    palette_call(page);
    pc::Registers dac;
    dac.ax = 0x1012;
    dac.bx = 0;
    // Sixteen registers from 0, so table needs 48 bytes.
    dac.cx = 16;
    dac.pointer = const_cast<uint8_t*>(table);
    palette_call(dac);
}

void set_black_background() { pc::bios_set_cga_palette(0x00, 0x00); }
