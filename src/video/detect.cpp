// Which display is attached, and which entries of the mode table suit it.
#include "video/detect.h"

#include <cstring>

#include "pc/ports.h"
#include "pc/registers.h"
#include "settings/settings.h"
#include "video/bios_services.h"
#include "video/drawing.h"
#include "video/video_driver.h"
#include "video/video_mode.h"

namespace {

constexpr uint16_t colour_crtc = 0x3D4;
constexpr uint16_t mono_crtc = 0x3B4;

void store_entry(uint16_t number, uint16_t mode_number, uint16_t width, uint16_t height, uint16_t colours,
                 uint16_t palette_kind, const char* family, uint8_t detected) {
    VideoMode& entry = video_mode_table[number];
    entry.mode_number = mode_number;
    entry.width = width;
    entry.height = height;
    entry.colours = colours;
    entry.palette_kind = palette_kind;
    std::memset(entry.family, 0, sizeof entry.family);
    std::strncpy(entry.family, family, sizeof entry.family - 1);
    entry.detected = detected;
    // mode_user_choice belongs to the entry number and survives rebuilds.
}

// The families say which modes a display could take, but some BIOSes refuse members of
// them: an EGA on a mono monitor sets only 0Fh, on a colour monitor every EGA mode but 0Fh,
// and the MCGA none of the EGA's planar modes. A picture chosen for a refused mode would
// never reach the screen.
bool bios_sets_mode(uint16_t code, uint16_t mode_number) {
    const bool ega_planar = mode_number >= 0x0D && mode_number <= 0x10;
    switch (code) {
        case display_ega_mono: return mode_number == 0x0F;
        case display_ega_colour: return mode_number != 0x0F;
        case display_mcga_ega:
        case display_mcga_mono:
        case display_mcga_colour: return !ega_planar;
        default: return true;
    }
}

}  // namespace

bool crt_controller_present(uint16_t port) {
    // The cursor location low register reads back on every 6845-class controller; a port
    // nobody answers reads FFh.
    pc::port_out(port, 0x0F);
    const uint8_t kept = pc::port_in(port + 1);
    pc::port_out(port + 1, 0x66);
    // Give the bus a moment before reading back.
    volatile int sink = 0;
    for (int turn = 0; turn < 256; ++turn) sink = turn;
    (void)sink;
    const uint8_t answer = pc::port_in(port + 1);
    pc::port_out(port + 1, kept);
    return answer == 0x66;
}

uint16_t detect_display() {
    pc::Registers dcc;
    dcc.ax = 0x1A00;
    pc::raise_interrupt(0x10, dcc);
    if (dcc.al() == 0x1A) return dcc.bl();

    pc::Registers ega;
    ega.ax = 0x1200;
    ega.bx = 0x0010;
    pc::raise_interrupt(0x10, ega);
    if (ega.bl() == 0x10) {  // the call is unknown: no EGA
        if (crt_controller_present(colour_crtc)) return display_cga;
        if (crt_controller_present(mono_crtc)) return display_mda_hercules;
        return display_not_found;
    }
    // Switch 1 only tells the 40/80 column variants apart.
    switch (ega.cl() & 0x0E) {
        case 0x02:
        case 0x08:
            return display_ega_colour;
        case 0x04:
        case 0x0A:
            return display_ega_mono;
        case 0x00:
        case 0x06:
            return display_ega_cga_monitor;
        default:
            return display_not_found;
    }
}

void video_startup() {
    startup_video_mode = get_video_mode();
    const uint16_t code = detect_display();
    if (display_is_monochrome(code)) {
        settings.general_text_colour = 0x07;
        settings.banner_colour = 0x07;
        settings.directory_colour = 0x07;
        settings.mode_display_colour = 0x70;
        settings.filenumber_colour = 0x70;
    } else {
        settings.general_text_colour = 0x03;
        settings.banner_colour = 0x03;
        settings.directory_colour = 0x12;
        settings.filenumber_colour = 0x17;
        settings.mode_display_colour = 0x4B;
    }
    for (uint16_t n = 1; n <= video_mode_entries; ++n) video_mode_table[n].mode_user_choice = mode_unmarked;
}

void build_mode_table() {
    uint16_t stored = 0;
    uint16_t width = 0, height = 0, colours = 0;
    const char* family = "";
    for (uint16_t mode = builtin_mode(0, width, height, colours, family); mode != 0;
         mode = builtin_mode(1, width, height, colours, family)) {
        if (stored >= max_table_modes) break;
        ++stored;
        store_entry(stored, mode, width, height, colours, 0, family, 0);
    }
    builtin_mode_count = stored;

    DriverMode driver_mode;
    for (bool more = driver_first_mode(driver_mode); more && driver_mode.mode_number != 0;
         more = driver_next_mode(driver_mode)) {
        // At most 48 entries of both kinds; further driver modes are ignored.
        if (stored >= max_table_modes) break;
        ++stored;
        store_entry(stored, driver_mode.mode_number, driver_mode.width, driver_mode.height,
                    driver_mode.colours, driver_mode.palette_kind, "EXT.", 1);
    }
    mode_count = stored + 1;

    display_code = detect_display();
    if (display_code >= display_code_limit) display_code = display_none;
    const uint16_t mask = display_family_mask(display_code);
    for (uint16_t n = 1; n < mode_count; ++n) {
        for (int bit = 0; bit < family_name_count; ++bit) {
            if ((mask & (1u << bit)) != 0 && std::strcmp(video_mode_table[n].family, family_names[bit]) == 0)
                video_mode_table[n].detected = 1;
        }
        if (n <= builtin_mode_count && !bios_sets_mode(display_code, video_mode_table[n].mode_number))
            video_mode_table[n].detected = 0;
    }
}
