// Code page 437, the PC's character set, as Unicode: the glyphs the ROM font draws.
#pragma once
#include <cstdint>
#include <string>

namespace host {

// The character the ROM font shows for a CP437 code (00h shows as a blank).
char32_t cp437_to_unicode(uint8_t code);
// The CP437 code showing `c`, false when CP437 has no such glyph.
bool unicode_to_cp437(char32_t c, uint8_t& code);
// Appends `c` to `out` as UTF-8.
void append_utf8(std::string& out, char32_t c);
// Decodes one UTF-8 character from `s` at `pos`, moving `pos` past it; false (and `pos`
// moved by one byte) on a malformed sequence.
bool next_utf8(const std::string& s, size_t& pos, char32_t& c);

}  // namespace host
