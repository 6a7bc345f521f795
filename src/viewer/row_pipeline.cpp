#include "viewer/row_interface.h"

uint8_t row_buffer[row_buffer_size];
uint16_t row_x = 0;
uint16_t row_y = 0;
uint8_t interlace_pass = 0;
uint8_t stop_requested = 0;
uint8_t image_done = 0;
uint8_t preload_pass = 0;
uint8_t print_in_progress = 0;
uint8_t key_queue[key_queue_capacity + 1];
uint16_t progress_cells_shown = 65535;
ViewState view;

void put_image_row() {
    row_x = 0;
    ++row_y;
}
