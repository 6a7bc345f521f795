// The viewer's print command: prints the picture on display (or what the window shows) by
// decoding it once more with the row pipeline pointed at the printer.
#pragma once
#include <cstdint>

constexpr uint16_t print_whole_image = 0;
constexpr uint16_t print_window = 1;

// Returns 1 when the job did not start or its output could not be delivered (the message has
// been shown in text mode), else 0; an interlaced GIF gets its message and returns 0.
uint16_t print_image(uint16_t mode);

struct PrinterParameters;
// Print width and height in dots on a dot-matrix or PCL printer for a source of the given
// size: from print_width and print_height, dot-for-dot and in the source's proportions when
// they are below 0.10; the width at most 7210.
void print_size_in_dots(const PrinterParameters& p, uint16_t source_width, uint16_t source_height,
                        uint16_t& w, uint16_t& h);

// A print size in hundredths of the print unit as dots at dpi (16-bit steps, 65535 at most).
uint16_t hundredths_to_dots(uint16_t value, uint16_t dpi);
