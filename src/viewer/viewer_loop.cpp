#include "viewer/viewer_loop.h"

#include "readers/buffered_file.h"

void view_image(uint16_t, uint16_t& key_result, const char*&, uint16_t& decode_error,
                uint16_t& print_error) {
    key_result = key_result_next;
    decode_error = 0;
    print_error = 0;
    if (input_file.is_open) close_input();
}
