// Inside the video part of the PC model: the one state of the fitted display adapter.
// The ports, the CPU's memory window, the video BIOS and the renderer all read and write
// this record, as the real BIOS reaches the real card only through its ports and memory.
#pragma once
#include <cstdint>
#include <vector>

#include "pc/bios_data.h"
#include "pc/crtc_registers.h"
#include "pc/machine.h"
#include "pc/vga_registers.h"

namespace pc::video {

// How a BIOS mode stores its picture.
enum class Layout : uint8_t {
    text,       // character and attribute pairs
    cga4,       // 2 bits per pixel, two interleaved banks at B800h (04h, 05h)
    cga2,       // 1 bit per pixel, two interleaved banks at B800h (06h)
    planar,     // EGA/VGA four planes through the graphics controller (0Dh-12h)
    linear256,  // one byte per pixel (13h)
    linear2,    // MCGA 640x480, one bit per pixel, no planes (11h on the MCGA)
    att2,       // AT&T 640x400, 1 bit per pixel, four interleaved banks at B800h (40h)
    deb16,      // AT&T 640x400 16 colours: four such bitmaps 8000h apart from A000h (42h)
    svga,       // VESA packed or direct colour: linear memory seen through a 64 KB window
};

struct ModeInfo {
    uint8_t number = 0;
    Layout layout = Layout::text;
    uint16_t width = 0, height = 0;  // pixels shown (text: columns x cell)
    uint8_t columns = 0, rows = 0;   // character cells
    uint8_t cell_width = 8, char_height = 8;
    uint16_t segment = 0xB800;
    uint16_t page_size = 0;
    uint8_t pages = 1;
    uint16_t bytes_per_row = 0;  // graphics
    bool mono = false;           // monochrome text or graphics (07h, 0Fh)
    uint8_t bits_per_pixel = 0;  // VESA modes
    uint16_t vesa_number = 0;    // VESA modes: 100h and up
};

struct Card {
    Adapter adapter = Adapter::none;
    ModeInfo mode;  // the mode the BIOS last set

    // EGA/VGA: four 64 KB planes and the chips in front of them.
    uint8_t planes[4][0x10000] = {};
    uint8_t latch[4] = {};
    uint8_t misc_output = 0;
    uint8_t seq_index = 0, seq[seq_registers] = {};
    uint8_t gc_index = 0, gc[gc_registers] = {};
    uint8_t ac_index = 0;
    bool ac_expect_data = false;
    uint8_t ac[ac_registers] = {};
    uint8_t dac[256][3] = {};
    uint8_t dac_write_index = 0, dac_read_index = 0, dac_component = 0, dac_state = 0;
    uint8_t dac_latch[3] = {};
    uint8_t pel_mask = 0xFF;

    // CRT controller (6845 on CGA/MDA/Hercules/AT&T/MCGA; EGA/VGA register set).
    uint8_t crtc_index = 0, crtc[crtc_registers] = {};

    // CGA, MCGA and AT&T registers.
    uint8_t cga_mode = 0;    // 3D8h
    uint8_t cga_colour = 0;  // 3D9h
    uint8_t att_mode2 = 0;   // 3DEh: bit 0 = 400-line graphics
    bool deb_planes = false; // AT&T display enhancement board showing its 16-colour planes

    // MDA/Hercules.
    uint8_t herc_mode = 0;    // 3B8h
    uint8_t herc_config = 0;  // 3BFh

    // Memory of the adapters without planes: CGA 16 KB, MDA/Hercules 64 KB,
    // AT&T 128 KB (A0000h-BFFFFh with the enhancement board), MCGA 64 KB.
    uint8_t ram[0x20000] = {};

    // VGA with VESA BIOS extensions: the memory past the 256 KB of the planes, used by the
    // packed and direct-colour modes through the window at A0000h.
    std::vector<uint8_t> svga;
    bool svga_window = false;
    uint8_t svga_bank = 0;

    uint32_t status_reads = 0;
    uint64_t generation = 0;
};

// The one card; constant-initialised, so that reaching it needs no first-use check (it is
// reached for every byte of video memory and every port the BIOS writes).
extern Card the_card;
inline Card& card() { return the_card; }
inline void changed() { ++card().generation; }

inline bool ega_class(Adapter a) { return a == Adapter::ega || a == Adapter::ega_mono || a == Adapter::vga; }
inline bool ega_class() { return ega_class(card().adapter); }
inline bool is_vga() { return card().adapter == Adapter::vga; }
// Adapters whose BIOS knows the EGA-style data area bytes (84h-88h) and the no-clear bit.
inline bool ega_bios() { return ega_class() || card().adapter == Adapter::mcga; }

// --- chips (port handlers) ---
void sequencer_out(uint16_t port, uint8_t value);
uint8_t sequencer_in(uint16_t port);
void graphics_controller_out(uint16_t port, uint8_t value);
uint8_t graphics_controller_in(uint16_t port);
void attribute_controller_out(uint8_t value);
uint8_t attribute_controller_in();
void dac_out(uint16_t port, uint8_t value);
uint8_t dac_in(uint16_t port);
void crtc_out(uint16_t port, uint8_t value);
uint8_t crtc_in(uint16_t port);
uint8_t input_status();  // 3DAh / 3BAh, resets the attribute flip-flop on EGA/VGA
void cga_out(uint16_t port, uint8_t value);
void hercules_out(uint16_t port, uint8_t value);
uint8_t hercules_status();

// --- planar memory as the CPU sees it (offset inside the adapter's window) ---
uint8_t planar_read(uint32_t offset);
void planar_write(uint32_t offset, uint8_t value);
// n bytes from offset on, as n planar_write calls (the offset wraps at 64 KB the same way).
void planar_write_block(uint32_t offset, const uint8_t* src, uint32_t n);
// n bytes from offset on, as n planar_read calls (the latches as the last one leaves them).
void planar_read_block(uint32_t offset, uint8_t* dst, uint32_t n);
// The byte a CPU read would return, without loading the latches (for the renderer).
uint8_t planar_peek(uint32_t offset);

// --- the BIOS side ---
const ModeInfo* find_mode(Adapter adapter, uint8_t number);
const ModeInfo& current_mode();  // from BDA 0049h, as the BIOS finds it
constexpr uint8_t mode_keep_memory = 0x80;  // mode number bit 7: set the mode without clearing
void set_mode(uint8_t al);
void program_ega_vga(const ModeInfo& m);  // misc output, sequencer, CRTC, GC, AC, DAC of a mode
constexpr uint32_t svga_memory = 2 * 1024 * 1024;
// The video ROM (C000h): signature, then the fonts. The 8x8 font's first half is also
// at F000:FA6E, where every PC BIOS keeps it; INT 1Fh points at its second half.
constexpr uint16_t rom_segment = 0xC000;
constexpr uint16_t rom_offset_8x8 = 0x0100;
constexpr uint16_t rom_offset_8x8_upper = 0x0500;
constexpr uint16_t rom_offset_8x14 = 0x0900;
constexpr uint16_t rom_offset_8x16 = 0x1700;
constexpr uint16_t rom_offset_alt_9x14 = 0x2700;
constexpr uint16_t rom_offset_alt_9x16 = 0x2710;
constexpr uint16_t system_font_segment = 0xF000;
constexpr uint16_t system_font_offset = 0xFA6E;
void place_rom();                      // fonts and font vectors
void set_vector(uint8_t n, uint16_t segment, uint16_t offset);
void load_text_font(uint8_t height);   // EGA/VGA: the ROM font into plane 2
const uint8_t* rom_font(uint8_t height);  // 8, 14 or 16 rows, 256 glyphs
void set_cursor_hardware(uint8_t page);
void set_cursor_shape(uint8_t start, uint8_t end);

// BIOS data area (bios_data.h): the video BIOS's own fields.
constexpr uint16_t bda_video_mode = 0x49;        // current BIOS mode
constexpr uint16_t bda_columns = 0x4A;           // text columns
constexpr uint16_t bda_page_size = 0x4C;         // bytes of a display page
constexpr uint16_t bda_page_start = 0x4E;        // start of the active page in video memory
constexpr uint16_t bda_cursor_positions = 0x50;  // eight words, row << 8 | column
constexpr uint16_t bda_cursor_shape = 0x60;      // start line << 8 | end line
constexpr uint16_t bda_active_page = 0x62;
constexpr uint16_t bda_crtc_port = 0x63;         // 3D4h colour, 3B4h mono
constexpr uint16_t bda_mode_control = 0x65;      // last value written to the mode control port
constexpr uint16_t bda_palette_select = 0x66;    // CGA colour select
constexpr uint16_t bda_rows_less_one = 0x84;     // EGA/VGA: text rows - 1
constexpr uint16_t bda_character_height = 0x85;  // EGA/VGA: scan lines of a character
constexpr uint16_t bda_ega_control = 0x87;
constexpr uint8_t ega_control_keep_memory = 0x80;  // the last mode set kept video memory
constexpr uint8_t ega_control_no_cursor_emulation = 0x01;
constexpr uint16_t bda_ega_switches = 0x88;      // feature bits and switch settings
constexpr uint16_t bda_vga_control = 0x89;
constexpr uint8_t vga_control_keep_palette = 0x08;  // a mode set leaves the palette and DAC
constexpr uint16_t bda_display_combination = 0x8A;  // index into the display combination table

// Register writes the BIOS makes, through the ports as on the real card.
void write_crtc(uint8_t index, uint8_t value);
void write_gc(uint8_t index, uint8_t value);
void write_seq(uint8_t index, uint8_t value);
void write_ac(uint8_t index, uint8_t value);  // leaves the display enabled (index bit 5)
uint8_t read_ac(uint8_t index);
uint16_t crtc_port();  // 3D4h or 3B4h

// Pixels and glyphs in graphics modes (BIOS 0Ch/0Dh and character drawing).
constexpr uint8_t colour_xor = 0x80;  // colour bit 7: XOR the pixels into the screen
void put_pixel(const ModeInfo& m, uint8_t page, uint16_t x, uint16_t y, uint8_t colour);
uint8_t get_pixel(const ModeInfo& m, uint8_t page, uint16_t x, uint16_t y);
bool hercules_graphics();  // Hercules card showing its graphics page
ModeInfo hercules_mode();
void scroll_window(bool up, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                   uint8_t right, uint8_t page);

// Colours.
uint32_t rgb6(uint8_t r, uint8_t g, uint8_t b);  // 6-bit components to 0xRRGGBB
uint32_t cga_colour(uint8_t index);              // the 16 RGBI colours, brown included
uint32_t mono_colour(uint8_t level);             // 0 off, 1 normal, 2 bright
uint32_t attribute_colour(uint8_t pixel);        // EGA/VGA: pixel through palette, DAC or monitor
void default_dac_ega(), default_dac_cga(), default_dac_mono(), default_dac_vga256();

}  // namespace pc::video
