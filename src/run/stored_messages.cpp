// The program's title lines, kept scrambled in its constant data: every character is
// stored shifted left by one bit and the run ends with a zero byte.
#include <array>
#include <cstddef>

#include "run/run_program.h"
#include "video/bios_services.h"

namespace {

template <std::size_t n>
constexpr std::array<unsigned char, n> scrambled(const char (&text)[n]) {
    std::array<unsigned char, n> bytes{};
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(text[i] << 1);
    return bytes;
}

// Code 1 holds at most 22 characters, code 3 at most 59.
constexpr auto title_line = scrambled("Lumora image viewer\r\n");
constexpr auto purpose_line = scrambled("GIF, TIFF, PCX and text pictures on any PC display\r\n");
static_assert(title_line.size() - 1 <= 22 && purpose_line.size() - 1 <= 59);

void write_scrambled(const unsigned char* bytes, uint8_t attribute) {
    for (; *bytes != 0; ++bytes) write_char_attr(uint8_t(*bytes >> 1), attribute, 1);
}

}  // namespace

void print_stored_message(uint8_t code, uint8_t attribute) {
    if (code == 1) write_scrambled(title_line.data(), attribute);
    if (code == 3) write_scrambled(purpose_line.data(), attribute);
}
