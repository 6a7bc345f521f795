// The fitted adapter's state and its power-on; the BIOS data area helpers the video BIOS uses.
#include <cstring>

#include "pc/crtc_registers.h"
#include "pc/memory.h"
#include "pc/vga_registers.h"
#include "pc/video_adapter.h"
#include "pc/video_state.h"

namespace pc::video {

constinit Card the_card;

uint16_t crtc_port() {
    Card& c = card();
    if (ega_class()) return (c.misc_output & misc_colour_io) ? colour_crtc : mono_crtc;
    return c.adapter == Adapter::herc ? mono_crtc : colour_crtc;
}

// Going through crtc_out rather than storing into crtc[] directly keeps the same rules a program
// meets: the VGA lock on registers 0-7, the 6845's 6-bit high bytes, and the changed() bump.
void write_crtc(uint8_t index, uint8_t value) {
    uint16_t port = crtc_port();
    crtc_out(port, index);
    crtc_out(port + 1, value);
}

void write_gc(uint8_t index, uint8_t value) {
    graphics_controller_out(gc_index_port, index);
    graphics_controller_out(gc_data_port, value);
}

void write_seq(uint8_t index, uint8_t value) {
    sequencer_out(seq_index_port, index);
    sequencer_out(seq_data_port, value);
}

// input_status() clears ac_expect_data on EGA-class cards, so the index and value writes pair up
// however earlier code left the flip-flop.
void write_ac(uint8_t index, uint8_t value) {
    input_status();
    attribute_controller_out(index & ac_index_bits);
    attribute_controller_out(value);
    attribute_controller_out(ac_display_on);
}

// An index past the register file reads register 0 instead of running off the array.
uint8_t read_ac(uint8_t index) { return card().ac[index < ac_registers ? index : 0]; }

}  // namespace pc::video

namespace pc {

// Reset copies a default Card over the state. The generation is carried across and raised, so
// anything comparing generations still sees a change after the reset.
void video_power_on(Adapter adapter) {
    using namespace video;
    Card& c = card();
    uint64_t generation = c.generation;
    static const Card power_on_state{};  // static: the card is too big for the stack
    c = power_on_state;
    c.adapter = adapter;
    c.generation = generation + 1;
    // The equipment word's video bits are cleared before one adapter's bits are set, so a previous
    // power-on's choice cannot linger.
    uint16_t equipment = bda16(bda_equipment) & ~equipment_video_bits;
    switch (adapter) {
        case Adapter::cga:
        case Adapter::att: equipment |= equipment_video_colour_80; break;
        case Adapter::herc: equipment |= equipment_video_mono; break;
        default: break;  // EGA/VGA/MCGA carry their own BIOS
    }
    set_bda16(bda_equipment, equipment);
    if (adapter == Adapter::ega) set_bda8(bda_ega_switches, 0x09);       // enhanced colour display
    if (adapter == Adapter::ega_mono) set_bda8(bda_ega_switches, 0x0B);  // monochrome display
    if (adapter == Adapter::vga) {
        set_bda8(bda_ega_switches, 0x09);
        set_bda8(bda_vga_control, 0x51);  // VGA active, 400-line text
        set_bda8(bda_display_combination, 0x0B);  // display combination table index: VGA colour
    }
    // place_rom runs after c.adapter is set because ega_bios() and is_vga() read it.
    place_rom();
    // The misc output must be set before set_mode, since crtc_port() reads its colour I/O bit on
    // EGA-class cards.
    c.misc_output = misc_ram_enable | (adapter == Adapter::ega_mono ? 0 : misc_colour_io);
    bool mono = adapter == Adapter::herc || adapter == Adapter::ega_mono;
    // With no adapter the data area still reports mode 03h, 80 columns and the colour CRTC port,
    // but no mode is programmed.
    if (adapter == Adapter::none) {
        set_bda8(bda_video_mode, 0x03);
        set_bda16(bda_columns, 80);
        set_bda16(bda_crtc_port, colour_crtc);
        return;
    }
    set_mode(mono ? 0x07 : 0x03);
}

}  // namespace pc
