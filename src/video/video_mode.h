// The table of video modes the viewer may use, and what is known about the display.
// Entries are numbered from 1 (the number is what `video_mode` in Settings and the mode
// screen use): 1-12 the built-in BIOS modes, 13 .. mode_count - 1 the extended driver's
// modes, mode_count the user's BIOS mode, 50 the text entry.
#pragma once
#include <cstdint>

struct VideoMode {
    uint16_t mode_number = 0;   // BIOS mode number, or the driver's own number
    uint16_t width = 0;         // pixels per row (80 for the text entry)
    uint16_t height = 0;        // rows (24 for the text entry)
    uint16_t colours = 0;       // 2, 4, 16, 256; 1 for text; above 256 for direct-colour driver modes
    uint16_t palette_kind = 0;  // the driver's palette kind; 0 for built-in, user and text entries
    char family[6] = {};        // "CGA ", "EGA ", "PGA ", "MCGA", "VGA ", "HERC", "ATT ", "DEB ",
                                // "EXT.", "BIOS" or "TEXT", NUL-terminated
    uint8_t detected = 0;       // 1 when the mode suits the display found (or comes from the driver)
    uint8_t mode_user_choice = 0;  // mode_unmarked, mode_disabled or mode_enabled
};

constexpr uint16_t video_mode_entries = 50;     // highest entry number
constexpr uint16_t text_mode_entry = 50;        // the start-up text mode, for text files
constexpr uint16_t builtin_mode_entries = 12;
constexpr uint16_t max_table_modes = 48;        // built-in plus driver entries

// video_mode_table[n] is entry n; element 0 is not used.
extern VideoMode video_mode_table[video_mode_entries + 1];
extern uint16_t mode_count;           // number of the user's BIOS entry (built-in + driver + 1)
extern uint16_t builtin_mode_count;   // 12
extern uint16_t startup_video_mode;   // BIOS mode active when the program started
extern uint16_t display_code;         // display found by the last table build (0..12)

// Marks the user puts on entries (mode_user_choice).
constexpr uint8_t mode_unmarked = 0;
constexpr uint8_t mode_disabled = 1;
constexpr uint8_t mode_enabled = 2;

// Display codes: the values of the BIOS display combination code.
constexpr uint16_t display_none = 0;
constexpr uint16_t display_mda_hercules = 1;
constexpr uint16_t display_cga = 2;
constexpr uint16_t display_ega_cga_monitor = 3;
constexpr uint16_t display_ega_colour = 4;
constexpr uint16_t display_ega_mono = 5;
constexpr uint16_t display_pga = 6;
constexpr uint16_t display_vga_mono = 7;
constexpr uint16_t display_vga_colour = 8;
constexpr uint16_t display_reserved = 9;
constexpr uint16_t display_mcga_ega = 10;
constexpr uint16_t display_mcga_mono = 11;
constexpr uint16_t display_mcga_colour = 12;
constexpr uint16_t display_code_limit = 13;     // detection results from here up count as 0
constexpr uint16_t display_not_found = 255;

// Mode families: bit k of a display's family mask stands for family_names[k].
constexpr uint16_t family_cga = 0x0001;
constexpr uint16_t family_ega = 0x0002;
constexpr uint16_t family_pga = 0x0004;
constexpr uint16_t family_mcga = 0x0008;
constexpr uint16_t family_vga = 0x0010;
constexpr uint16_t family_herc = 0x0020;
constexpr int family_name_count = 6;
extern const char* const family_names[family_name_count];

// Drawing modes that are not BIOS modes (select_drawing_mode).
constexpr uint16_t drawing_mode_driver = 0x43FF;   // any mode of the extended video driver
constexpr uint16_t drawing_mode_bios = 0x43FE;     // the user's BIOS mode, pixel by pixel

// Name shown for a display code; codes of 13 and more read as 0 ("??").
const char* display_name(uint16_t code);
// Families usable on a display (0 for codes of 13 and more).
uint16_t display_family_mask(uint16_t code);
// True for the monochrome displays (1, 5, 7, 11).
bool display_is_monochrome(uint16_t code);
