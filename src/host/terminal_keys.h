// The bytes a terminal sends for keys (xterm, VT220, rxvt and Linux console forms),
// decoded into PC key words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host {

// Decodes the key at the start of `bytes` (not empty). Returns how many bytes it used,
// or 0 when they begin a sequence that is not complete yet and `more_may_come`; then
// the caller waits briefly for the rest (an Esc key alone is decided this way).
// `word` is 0 for sequences that stand for no PC key (they are skipped).
size_t decode_terminal_key(std::string_view bytes, bool more_may_come, uint16_t& word);

}  // namespace host
