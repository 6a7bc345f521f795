// The count and position fields of the current printer's sequences, filled in place.
#pragma once
#include <cstdint>

// Writes the band's column count (dot-matrix) or row byte count (raster) into the current
// printer's band_head_seq: at every job start, and for raster printers again for every row.
void set_band_counts();
void set_band_counts(uint16_t count);
// Writes the top and left offsets, in 300-dpi units, into the start sequence of PCL printers
// with page margins (5, 6, 12, 13); once per job, before the start sequence is sent.
void set_page_offsets();
