// One-byte key codes: plain characters keep their code, extended keys (a 0 byte and a scan
// code from the BIOS or DOS) become codes 80h-FAh, FFh for a scan code the table lacks.
#pragma once
#include <cstdint>

namespace key {
constexpr uint8_t backspace = 0x08;
constexpr uint8_t tab = 0x09;
constexpr uint8_t enter = 0x0D;
constexpr uint8_t esc = 0x1B;

constexpr uint8_t f1 = 0x80;  // F1-F10: 80h-89h
constexpr uint8_t f10 = 0x89;
constexpr uint8_t shift_f1 = 0x8A;  // Shift-F1..F10 8Ah-93h, Ctrl-F1..F10 94h-9Dh, Alt-F1..F10 9Eh-A7h
constexpr uint8_t ctrl_f1 = 0x94;
constexpr uint8_t alt_f1 = 0x9E;
constexpr uint8_t alt_1 = 0xA8;  // Alt-1..Alt-0 A8h-B1h, Alt-minus B2h, Alt-equals B3h
constexpr uint8_t alt_q = 0xB4;  // Alt-Q..Alt-P B4h-BDh
constexpr uint8_t alt_p = 0xBD;
constexpr uint8_t alt_a = 0xBE;  // Alt-A..Alt-L BEh-C6h
constexpr uint8_t alt_s = 0xBF;
constexpr uint8_t alt_z = 0xC7;  // Alt-Z..Alt-M C7h-CDh
constexpr uint8_t home = 0xCE;
constexpr uint8_t up = 0xCF;
constexpr uint8_t pgup = 0xD0;
constexpr uint8_t grey_minus = 0xD1;
constexpr uint8_t left = 0xD2;
constexpr uint8_t keypad_5 = 0xD3;
constexpr uint8_t right = 0xD4;
constexpr uint8_t grey_plus = 0xD5;
constexpr uint8_t end = 0xD6;
constexpr uint8_t down = 0xD7;
constexpr uint8_t pgdn = 0xD8;
constexpr uint8_t ins = 0xD9;
constexpr uint8_t del = 0xDA;
constexpr uint8_t ctrl_prtsc = 0xDB;
constexpr uint8_t ctrl_left = 0xDC;
constexpr uint8_t ctrl_right = 0xDD;
constexpr uint8_t ctrl_end = 0xDE;
constexpr uint8_t ctrl_pgdn = 0xDF;
constexpr uint8_t ctrl_home = 0xE0;
constexpr uint8_t ctrl_pgup = 0xE1;
constexpr uint8_t shift_tab = 0xE2;
constexpr uint8_t ctrl_2 = 0xE3;
constexpr uint8_t f11 = 0xE4;
constexpr uint8_t f12 = 0xE5;
constexpr uint8_t shift_f11 = 0xE6;
constexpr uint8_t shift_f12 = 0xE7;
constexpr uint8_t ctrl_f11 = 0xE8;
constexpr uint8_t ctrl_f12 = 0xE9;
constexpr uint8_t alt_f11 = 0xEA;
constexpr uint8_t alt_f12 = 0xEB;
constexpr uint8_t ctrl_up = 0xEC;
constexpr uint8_t ctrl_down = 0xED;
constexpr uint8_t ctrl_ins = 0xEE;
constexpr uint8_t ctrl_del = 0xEF;
constexpr uint8_t ctrl_tab = 0xF0;
constexpr uint8_t alt_home = 0xF1;
constexpr uint8_t alt_up = 0xF2;
constexpr uint8_t alt_pgup = 0xF3;
constexpr uint8_t alt_left = 0xF4;
constexpr uint8_t alt_right = 0xF5;
constexpr uint8_t alt_end = 0xF6;
constexpr uint8_t alt_down = 0xF7;
constexpr uint8_t alt_pgdn = 0xF8;
constexpr uint8_t alt_ins = 0xF9;
constexpr uint8_t alt_del = 0xFA;
constexpr uint8_t unknown = 0xFF;
}  // namespace key

// The key code of an extended key's scan code (FFh when the table has none).
uint8_t translate_scan_code(uint8_t scan);
