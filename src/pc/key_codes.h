// Host side: the word (scan code << 8 | ASCII) that a PC keyboard puts into the BIOS
// buffer for a key and its modifiers, as functions 00h/01h return it. Used by key
// scripts and by the window and terminal key mappings.
#pragma once
#include <cstdint>
#include <string_view>

namespace pc {

namespace key_modifier {
constexpr unsigned shift = 1;
constexpr unsigned ctrl = 2;
constexpr unsigned alt = 4;
}  // namespace key_modifier

// `name` is either one printable character as typed ("a", "A", "!", " ") or a key name,
// any letter case: Enter Esc Tab Bksp (or Backspace) Space Up Down Left Right Home End
// PgUp PgDn Ins Del F1-F12 PrtSc, and the keypad (NumLock off) KP0-KP9 KP. KP* KP- KP+
// KP/ KPEnter. The named cursor keys are the grey ones: Shift leaves them alone and Alt
// gives the grey Alt codes; the keypad's Shift gives its digits. Alt wins over Ctrl, Ctrl
// over Shift, as in the BIOS. Returns 0 when the combination gives no keystroke (Ctrl-1,
// Alt-keypad 5) or the name is unknown.
uint16_t key_word(std::string_view name, unsigned modifiers = 0);

}  // namespace pc
