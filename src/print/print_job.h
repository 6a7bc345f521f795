// A print job: the start checks the printer and the device, sets up the band state, opens
// the channel, sends the printer's start sequence and allocates the band buffers; the end
// sends the closing sequence and closes a print file. Messages are "" on success.
#pragma once
#include <cstdint>

// Printer number 1-14, sizes and offsets in printer dots, the device name of the settings.
// A start that fails after the channel was opened closes a print file again.
const char* start_print_job(uint16_t printer_number, uint16_t print_width, uint16_t print_height,
                            uint16_t left_offset, uint16_t top_offset, const char* device);
// Sends end_ff_seq when form_feed is 1, else end_seq, then closes a print file. Returns
// "Error writing to print device" when any byte of the job could not be delivered (a port
// failure, a full disk, a closed pipe), else "".
const char* end_print_job(uint16_t form_feed);
// Frees `buffer` if allocated, then allocates `size` bytes from the far heap:
// "", "Error freeing memory" or "Insufficient memory".
const char* alloc_band_buffer(uint16_t size, uint8_t*& buffer);
