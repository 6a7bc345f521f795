// SDL key events to PC key words. Printable characters come from SDL's text input so
// that shifted punctuation follows the host's layout; named keys and Ctrl/Alt
// combinations come from the key-down events.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class WindowKey {
    word,     // `word` holds the PC key
    text,     // wait for the text input event that follows
    host,     // the host's own hot key (fullscreen toggle): not the program's
    ignored,  // modifier keys alone, keys a PC keyboard lacks
};

// The key-down event `sym` with modifiers `mod` (KMOD_* bits).
WindowKey window_key(SDL_Keycode sym, uint16_t mod, uint16_t& word);
// The PC key words for an SDL text input event (UTF-8): ASCII as typed on a US keyboard,
// other CP437 characters with scan code 0 (as Alt + keypad digits give them).
std::vector<uint16_t> window_text_keys(const std::string& utf8);

}  // namespace host
