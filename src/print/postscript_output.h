// PostScript output: the image parameter line that calls the prolog's pgg, and the picture as
// rows of hexadecimal samples. The printer scales: one sample per picture pixel.
#pragma once
#include <cstdint>

// The parameter line: ten numbers each followed by a blank, then "pgg\r\n"; the job start
// sends it after the prolog.
extern char ps_parameters[90];
// Bits per sample of the current job, 1 or 8 (1 until a line is built); sets the band bytes.
extern uint16_t ps_bits_per_sample;

// Sizes and margins in hundredths of the unit (0 inches, 1 centimetres). A print width or
// height below 0.10 is replaced by one that keeps the picture's proportions.
void ps_set_parameters(uint16_t orientation, uint16_t paper_height, uint16_t print_width,
                       uint16_t print_height, uint16_t left_margin, uint16_t top_margin, uint16_t unit,
                       uint16_t columns, uint16_t rows, uint16_t bits_per_sample);

// One row of samples (print_width pixels): 1-bit rows are packed, 8-bit rows sent as grey
// levels; returns the first failing send status.
uint16_t ps_print_row(const uint8_t* row);
