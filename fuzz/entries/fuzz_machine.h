// The machine a fuzz input runs on: a freshly booted PC with a VGA, the settings at their
// defaults, and a folder of its own (8.3 name, the process's current directory) that
// holds the input file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Boots the PC. Every key the program waits for is Esc, and a program that only polls
// the keyboard gets an Esc every so often; after a few dozen waits or many polls
// the run is given up with KeysUsedUp, as a scripted run ends when its keys are used up.
void fuzz_boot();
struct KeysUsedUp {};

// Writes the input to the folder as `name` and returns the file's DOS name.
std::string fuzz_write_file(const char* name, const uint8_t* data, size_t size);
// The folder as a host path.
const std::string& fuzz_folder();

// The largest picture drawn, in pixels of its screen: larger ones are only read for their
// header (the readers' tests draw large pictures).
constexpr uint64_t fuzz_pixels_drawn = 1u << 15;
// Whether the picture image_info describes is drawn (or stored by the preload pass).
bool fuzz_small_picture();

// Sets up the built-in BIOS mode `mode_number` as the viewer does once a picture's
// header has been read (file_type set before it), at `percent` of its size in both
// directions, and runs `decode`.
void fuzz_draw(uint16_t mode_number, uint16_t percent, void (*decode)(uint16_t& failed));
// The 256-colour mode for most inputs, the dithered 16-colour planar mode for some; those
// are viewed from the picture's middle.
inline uint16_t fuzz_mode_for(size_t size) { return size % 4 == 3 ? 0x12 : 0x13; }
// Most inputs are drawn at 100 %, one in eight at 50 % (rows the scale drops are passed over).
inline uint16_t fuzz_percent_for(size_t size) { return size % 8 == 6 ? 50 : 100; }

// Ends the process with a message when a property every input must keep does not hold.
void fuzz_expect(bool holds, const char* what);
