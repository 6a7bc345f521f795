/*
 * Checks the mapping from SDL key and text events to BIOS keyboard words, with the scan code in
 * the high byte and the character in the low. window_key sorts each key-down into a word to queue,
 * text left to the text-input path, a host shortcut, or nothing. window_text_keys turns UTF-8 text
 * into words for the code-page-437 characters it contains.
 */
#include "host/window_keys.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(WindowKeys, KeyDownEvents) {
    const struct {
        SDL_Keycode sym;
        uint16_t mod;
        WindowKey kind;
        uint16_t word;
    } cases[] = {
        {SDLK_RETURN, KMOD_NONE, WindowKey::word, 0x1C0D},
        {SDLK_ESCAPE, KMOD_NONE, WindowKey::word, 0x011B},
        {SDLK_UP, KMOD_LCTRL, WindowKey::word, 0x8D00},
        {SDLK_HOME, KMOD_RCTRL, WindowKey::word, 0x7700},
        {SDLK_F1, KMOD_LSHIFT, WindowKey::word, 0x5400},
        {SDLK_F11, KMOD_NONE, WindowKey::word, 0x8500},
        {SDLK_p, KMOD_LALT, WindowKey::word, 0x1900},
        {SDLK_a, KMOD_LCTRL, WindowKey::word, 0x1E01},
        {SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, WindowKey::word, 0x2E03},
        {SDLK_a, KMOD_NONE, WindowKey::text, 0},
        {SDLK_1, KMOD_LSHIFT, WindowKey::text, 0},
        {SDLK_KP_8, KMOD_NONE, WindowKey::word, 0x4800},
        {SDLK_KP_8, KMOD_NUM, WindowKey::word, 0x4838},
        {SDLK_KP_ENTER, KMOD_NONE, WindowKey::word, 0x1C0D},
        {SDLK_f, KMOD_LCTRL | KMOD_LALT, WindowKey::host, 0},
        {SDLK_PAUSE, KMOD_RCTRL, WindowKey::word, 0x0000},  // Ctrl-Break
        {SDLK_PAUSE, KMOD_NONE, WindowKey::ignored, 0},
        {SDLK_LSHIFT, KMOD_LSHIFT, WindowKey::ignored, 0},
        {SDLK_EQUALS, KMOD_LCTRL, WindowKey::ignored, 0},  // the BIOS has no Ctrl-=
    };
    for (const auto& c : cases) {
        uint16_t word = 0;
        EXPECT_EQ(window_key(c.sym, c.mod, word), c.kind) << SDL_GetKeyName(c.sym);
        if (c.kind == WindowKey::word) {
            EXPECT_EQ(word, c.word) << SDL_GetKeyName(c.sym);
        }
    }
}

TEST(WindowKeys, TextInput) {
    // Each character takes the scan code of the key that types it, so '!' shares 02h with '1'. é
    // becomes code-page-437 82h with scan code 0, and a character outside the code page yields no
    // word.
    EXPECT_EQ(window_text_keys("a!A"), (std::vector<uint16_t>{0x1E61, 0x0221, 0x1E41}));
    EXPECT_EQ(window_text_keys("\xc3\xa9"), std::vector<uint16_t>{0x0082});
    EXPECT_EQ(window_text_keys("\xe2\x82\xac"), std::vector<uint16_t>{});  // no euro in CP437
}

}  // namespace
}  // namespace host
