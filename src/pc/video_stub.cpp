// Placeholder until the display adapters exist: no adapter answers.
#include "pc/display.h"
#include "pc/registers.h"
#include "pc/video_adapter.h"
#include "pc/video_bios.h"

namespace pc {

// Every adapter entry point answers as if no adapter were fitted: windows and ports are never
// claimed, reads return 0xFF, and writes and INT 10h calls are ignored.
void video_power_on(Adapter) {}
bool video_window(uint32_t) { return false; }
uint8_t video_memory_read(uint32_t) { return 0xFF; }
void video_memory_write(uint32_t, uint8_t) {}
bool video_port(uint16_t) { return false; }
uint8_t video_port_in(uint16_t) { return 0xFF; }
void video_port_out(uint16_t, uint8_t) {}
void int10_video(Registers&) {}
// The frame becomes a default Frame, no text screen is ever offered, and the generation stays 0.
void display_render(Frame& frame) { frame = Frame{}; }
bool display_text_screen(TextScreen&) { return false; }
uint64_t display_generation() { return 0; }

}  // namespace pc
