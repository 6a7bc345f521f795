// Which of the ports 3B0h-3DFh the fitted adapter answers, and where each one goes.
// EGA and VGA decode only the CRT controller range chosen by misc output bit 0; a port
// nobody decodes reads FFh, which is what detection code probes for.
#include "pc/cga_registers.h"
#include "pc/crtc_registers.h"
#include "pc/hercules_registers.h"
#include "pc/vga_registers.h"
#include "pc/video_adapter.h"
#include "pc/video_state.h"

namespace pc {

using namespace video;

namespace {

// none means the fitted adapter does not decode the port, which makes it read FFh and leaves
// writes without effect.
enum class Target { none, crtc, status, seq, gc, ac, ac_read, dac, misc, cga, herc };

// The answer depends on the fitted adapter and, on EGA-class cards, on the misc output. A write to
// it moves the CRT controller and status ports between the mono and colour ranges at once.
Target route(uint16_t port) {
    Card& c = card();
    switch (c.adapter) {
        case Adapter::cga:
        case Adapter::att:
        case Adapter::mcga:
            // All eight ports from the base reach crtc_out. It picks index or data by bit 0 alone,
            // so even ports alias the index and odd ports alias the data register.
            if (port >= colour_6845_ports && port < colour_6845_ports + 8) return Target::crtc;
            if (port == cga_mode_port || port == cga_select_port ||
                (port == att_mode2_port && c.adapter == Adapter::att))
                return Target::cga;
            if (port == cga_status_port) return Target::status;
            if (c.adapter == Adapter::mcga && port >= pel_mask_port && port <= dac_data_port)
                return Target::dac;
            return Target::none;
        case Adapter::herc:
            if (port >= mono_6845_ports && port < mono_6845_ports + 8) return Target::crtc;
            if (port == herc_mode_port || port == herc_config_port) return Target::herc;
            if (port == herc_status_port) return Target::status;
            return Target::none;
        case Adapter::ega:
        case Adapter::ega_mono:
        case Adapter::vga: {
            const uint16_t crtc = crtc_port();
            // EGA and VGA decode only this exact index/data pair, not the 6845's eight-port alias.
            if (port == crtc || port == crtc + 1) return Target::crtc;
            if (port == crtc + input_status_offset) return Target::status;
            switch (port) {
                case ac_port: return Target::ac;
                // The attribute read port exists only on the VGA, so on the EGA it is undecoded.
                case ac_read_port: return is_vga() ? Target::ac_read : Target::none;
                case misc_write_port:
                case misc_read_port: return Target::misc;
                case seq_index_port:
                case seq_data_port: return Target::seq;
                case gc_index_port:
                case gc_data_port: return Target::gc;
                case pel_mask_port:
                case dac_read_index_port:
                case dac_write_index_port:
                case dac_data_port: return is_vga() ? Target::dac : Target::none;
                default: return Target::none;
            }
        }
        // Adapter::none, like any adapter not listed, claims no port.
        default: return Target::none;
    }
}

}  // namespace

// Both tests must pass: a port in the range that the adapter does not route is left unclaimed.
bool video_port(uint16_t port) {
    return port >= video_ports_first && port <= video_ports_last && route(port) != Target::none;
}

uint8_t video_port_in(uint16_t port) {
    Card& c = card();
    switch (route(port)) {
        case Target::crtc: return crtc_in(port);
        // The Hercules status has its own sync bit, and reading it does not touch the attribute
        // flip-flop.
        case Target::status: return c.adapter == Adapter::herc ? hercules_status() : input_status();
        case Target::seq: return sequencer_in(port);
        case Target::gc: return graphics_controller_in(port);
        // A read of 3C0h returns the attribute index on the VGA and FFh on the EGA. It never reads
        // register data.
        case Target::ac: return is_vga() ? c.ac_index : 0xFF;
        case Target::ac_read: return attribute_controller_in();
        case Target::dac: return dac_in(port);
        case Target::misc:
            // VGA: 3CCh reads the misc output; 3C2h is input status 0 (switch sense set).
            if (port == misc_read_port) return is_vga() ? c.misc_output : 0xFF;
            // Route gives misc only to EGA-class cards, so this constant is what every EGA, EGA
            // mono and VGA returns at 3C2h.
            return input_status0_switch_sense;
        default: return 0xFF;
    }
}

void video_port_out(uint16_t port, uint8_t value) {
    Card& c = card();
    // Status and ac_read have no write case, so writes to those ports are dropped.
    switch (route(port)) {
        case Target::crtc: crtc_out(port, value); break;
        case Target::seq: sequencer_out(port, value); break;
        case Target::gc: graphics_controller_out(port, value); break;
        case Target::ac: attribute_controller_out(value); break;
        case Target::dac: dac_out(port, value); break;
        case Target::misc:
            // Writes to the misc read port are ignored. Only the write port stores the value,
            // which also reroutes the CRTC ports.
            if (port == misc_write_port) {
                c.misc_output = value;
                changed();
            }
            break;
        case Target::cga: cga_out(port, value); break;
        case Target::herc: hercules_out(port, value); break;
        default: break;
    }
}

}  // namespace pc
