/*
 * Holds the mode table and display globals, and maps display combination codes to a name, a mask
 * of usable mode families and a monochrome test. Codes of 13 and more get the name and the mask of
 * code 0.
 */
#include "video/video_mode.h"

VideoMode video_mode_table[video_mode_entries + 1];
uint16_t mode_count = 0;
uint16_t builtin_mode_count = 0;
uint16_t startup_video_mode = 0;
uint16_t display_code = 0;

const char* const family_names[family_name_count] = {"CGA ", "EGA ", "PGA ", "MCGA", "VGA ", "HERC"};

namespace {

const char* const display_names[display_code_limit] = {
    "??",
    "MDA/Hercules",
    "CGA",
    "EGA with CGA monitor",
    "EGA with EGA color monitor",
    "EGA with Mono monitor",
    "PGA",
    "VGA with Mono monitor",
    "VGA with Color monitor",
    "?",
    "MCGA with EGA monitor",
    "MCGA with Mono monitor",
    "MCGA with Color monitor",
};

// Each mask ORs family bits; 0x001B for the VGA displays is CGA, EGA, MCGA and VGA (1 + 2 + 8 +
// 16).
const uint16_t display_family_masks[display_code_limit] = {
    0x0000, 0x0020, 0x0001, 0x0001, 0x0003, 0x0003, 0x0003,
    0x001B, 0x001B, 0x0000, 0x0003, 0x000B, 0x000B,
};

}  // namespace

const char* display_name(uint16_t code) {
    return display_names[code < display_code_limit ? code : display_none];
}

uint16_t display_family_mask(uint16_t code) {
    return code < display_code_limit ? display_family_masks[code] : 0;
}

bool display_is_monochrome(uint16_t code) {
    return code == display_mda_hercules || code == display_ega_mono || code == display_vga_mono ||
           code == display_mcga_mono;
}
