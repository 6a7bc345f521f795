// Reads printer byte streams back as a page of dots, by the published command sets: Epson
// ESC/P (FX 9-pin, LQ 24-pin), IBM Proprinter and Proprinter X24, Okidata MicroLine graphics
// and HP PCL raster graphics. Written for the tests, independently of the program's tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DotPage {
    // dots[row][column], 1 = a dot; rows in the printer's vertical dots, counted from the top
    // of the first graphics printed (PCL: from the raster's first row).
    std::vector<std::vector<uint8_t>> dots;
    uint32_t bands = 0;                   // graphics commands (dot-matrix) or raster rows (PCL)
    bool page_ejected = false;            // a form feed, or a PCL reset after graphics
    uint16_t cursor_x = 0, cursor_y = 0;  // PCL: cursor position at the start of raster graphics
    uint16_t resolution = 0;              // PCL: raster graphics resolution
    std::string problems;                 // commands the reader did not expect
};

// Printer numbers as in the program's table: 1-4, 8-10 ESC/P and IBM; 11 Okidata; 5-7, 12, 13 PCL.
DotPage decode_printer_stream(uint16_t printer, const std::vector<uint8_t>& bytes);
