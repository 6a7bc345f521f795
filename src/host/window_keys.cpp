/*
 * Turns SDL key-down events and text input into the 16-bit key words the PC side reads. window_key
 * tests its cases in a fixed order: the fullscreen hot key, then Ctrl-Break, then named keys, then
 * keypad digits, then printable keys. The first case that matches decides the result. A plain
 * printable key-down gives no word; its character arrives later through window_text_keys.
 */
#include "host/window_keys.h"

#include "host/cp437.h"
#include "host/key_words.h"
#include "pc/keyboard.h"

namespace host {
namespace {

// Gives the names key_word looks up, or nullptr so that window_key tries its next table.
const char* named_key(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_RETURN:
            return "Enter";
        case SDLK_ESCAPE:
            return "Esc";
        case SDLK_BACKSPACE:
            return "Bksp";
        case SDLK_TAB:
            return "Tab";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_HOME:
            return "Home";
        case SDLK_END:
            return "End";
        case SDLK_PAGEUP:
            return "PgUp";
        case SDLK_PAGEDOWN:
            return "PgDn";
        case SDLK_INSERT:
            return "Ins";
        case SDLK_DELETE:
            return "Del";
        case SDLK_F1:
            return "F1";
        case SDLK_F2:
            return "F2";
        case SDLK_F3:
            return "F3";
        case SDLK_F4:
            return "F4";
        case SDLK_F5:
            return "F5";
        case SDLK_F6:
            return "F6";
        case SDLK_F7:
            return "F7";
        case SDLK_F8:
            return "F8";
        case SDLK_F9:
            return "F9";
        case SDLK_F10:
            return "F10";
        case SDLK_F11:
            return "F11";
        case SDLK_F12:
            return "F12";
        case SDLK_PRINTSCREEN:
            return "PrtSc";
        case SDLK_KP_MULTIPLY:
            return "KP*";
        case SDLK_KP_MINUS:
            return "KP-";
        case SDLK_KP_PLUS:
            return "KP+";
        case SDLK_KP_DIVIDE:
            return "KP/";
        case SDLK_KP_ENTER:
            return "KPEnter";
        default:
            return nullptr;
    }
}

// Keypad keys that NumLock turns into digits.
const char* keypad_digit_key(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_KP_0:
            return "KP0";
        case SDLK_KP_1:
            return "KP1";
        case SDLK_KP_2:
            return "KP2";
        case SDLK_KP_3:
            return "KP3";
        case SDLK_KP_4:
            return "KP4";
        case SDLK_KP_5:
            return "KP5";
        case SDLK_KP_6:
            return "KP6";
        case SDLK_KP_7:
            return "KP7";
        case SDLK_KP_8:
            return "KP8";
        case SDLK_KP_9:
            return "KP9";
        case SDLK_KP_PERIOD:
            return "KP.";
        default:
            return nullptr;
    }
}

}  // namespace

// Left and right modifier bits fold into the mod_* flags key_word takes; NumLock is not among them
// and matters only for the keypad.
WindowKey window_key(SDL_Keycode sym, uint16_t mod, uint16_t& word) {
    unsigned modifiers = ((mod & KMOD_SHIFT) ? mod_shift : 0) | ((mod & KMOD_CTRL) ? mod_ctrl : 0) |
                         ((mod & KMOD_ALT) ? mod_alt : 0);
    // Ctrl-Alt-F toggles fullscreen: the BIOS would give Alt-F for it, and a person
    // reaching for Alt-F does not hold Ctrl as well.
    if (sym == SDLK_f && (mod & KMOD_CTRL) && (mod & KMOD_ALT)) return WindowKey::host;
    // Ctrl-Pause is the PC's Ctrl-Break (some X servers name it Cancel).
    if ((sym == SDLK_PAUSE || sym == SDLK_CANCEL) && (mod & KMOD_CTRL)) {
        // The word is set directly rather than through key_word, so Ctrl-Break results whatever
        // else is held with Ctrl.
        word = pc::ctrl_break_key;
        return WindowKey::word;
    }
    if (const char* name = named_key(sym))
        return key_word(name, modifiers, word) ? WindowKey::word : WindowKey::ignored;
    if (const char* name = keypad_digit_key(sym)) {
        // NumLock on: the keypad types digits, which the BIOS gives as the keypad's
        // shifted codes; Shift then gives the cursor codes.
        if ((mod & KMOD_NUM) && !(modifiers & (mod_ctrl | mod_alt))) modifiers ^= mod_shift;
        // Example: KP7 with NumLock on and no Shift reaches key_word as Shift+KP7, the digit; with
        // Shift also held the flip clears Shift. With Ctrl or Alt held no flip happens.
        return key_word(name, modifiers, word) ? WindowKey::word : WindowKey::ignored;
    }
    // SDL's keycodes for printable keys are their unshifted ASCII characters, so this range takes
    // letters, digits and punctuation.
    if (sym >= 0x20 && sym < 0x7F) {
        // Shifted or plain characters wait for the text event, so the host layout decides which
        // symbol Shift gives.
        if (!(modifiers & (mod_ctrl | mod_alt))) return WindowKey::text;
        char c = static_cast<char>(sym);
        // Ctrl or Alt combinations are looked up by the unshifted character with the modifiers
        // beside it.
        return key_word(std::string_view(&c, 1), modifiers, word) ? WindowKey::word : WindowKey::ignored;
    }
    // Modifier keys pressed alone, and keys in none of the tables, end here.
    return WindowKey::ignored;
}

std::vector<uint16_t> window_text_keys(const std::string& utf8) {
    std::vector<uint16_t> words;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = 0;
        // A code point next_utf8 rejects gives no word.
        if (!next_utf8(utf8, pos, c)) continue;
        uint16_t word = 0;
        uint8_t code = 0;
        // Printable ASCII takes the scan code a US keyboard gives it; a character with no such key
        // word is dropped.
        if (c >= 0x20 && c < 0x7F) {
            if (key_word_for_char(static_cast<char>(c), word)) words.push_back(word);
        } else if (unicode_to_cp437(c, code)) {
            // The CP437 code alone, so the word's high byte, the scan code, is 0; characters with
            // no CP437 form are dropped.
            words.push_back(code);
        }
    }
    return words;
}

}  // namespace host
