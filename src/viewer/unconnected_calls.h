// Calls the picture path makes into parts of lumora that are not written yet: the printer
// row sink and printer table. Each stand-in does the least that is honest and goes away
// when the real routine arrives.
#pragma once
#include <cstdint>

// The row sink of the printer: takes the output row, returns 1 when the job must stop.
uint16_t print_row(const uint8_t* row);
// Kind of the printer chosen by printer_number (20 = PostScript).
uint16_t current_printer_kind();
