// What happens after each GIF image or plain-text block: the GIF89a waits (user input,
// delay time) and the disposal methods 2 (restore to background) and 3 (restore to
// previous). For disposal 3 the row output hands every row segment it is about to
// overwrite to gif_save_row_segment, which reads the screen back into a list of far-heap
// records; gif_restore_saved draws them again afterwards.
#include <cstring>

#include "console/console.h"
#include "readers/buffered_file.h"
#include "readers/error_codes.h"
#include "readers/gif_blocks.h"
#include "readers/gif_reader.h"
#include "run/memory_blocks.h"
#include "support/dos_services.h"
#include "video/drawing.h"
#include "viewer/row_interface.h"
#include "viewer/timing.h"

namespace {

constexpr uint8_t key_escape = 27;

struct SavedRowSegment {
    SavedRowSegment* next;
    uint16_t y;
    uint16_t x1;
    uint16_t x2;
    // x2 - x1 + 1 pixel bytes follow the record.
};
constexpr uint16_t segment_header_size = sizeof(SavedRowSegment);

uint8_t* segment_pixels(SavedRowSegment* s) { return reinterpret_cast<uint8_t*>(s) + segment_header_size; }

SavedRowSegment* saved_head = nullptr;
SavedRowSegment* saved_tail = nullptr;

// The disposal of the block drawn last, carried out only when another block follows: the
// file's last image stays on the screen.
struct PendingDisposal {
    uint16_t method = 0;
    uint16_t left = 0, top = 0, width = 0, height = 0;
};
PendingDisposal pending;

}  // namespace

void gif_drop_saved() {
    for (SavedRowSegment* s = saved_head; s != nullptr;) {
        SavedRowSegment* next = s->next;
        free_far(s);
        s = next;
    }
    saved_head = saved_tail = nullptr;
    save_under_on = 0;
}

void gif_start_saving() {
    gif_drop_saved();
    save_under_on = 1;
}

void gif_save_row_segment(uint16_t y, uint16_t x1, uint16_t x2) {
    if (x2 < x1 || x2 - x1 >= row_buffer_size) return;
    uint16_t count = uint16_t(x2 - x1 + 1);
    auto* segment = static_cast<SavedRowSegment*>(alloc_far(uint16_t(segment_header_size + count)));
    if (segment == nullptr) return;  // not restored later; no message
    segment->next = nullptr;
    segment->y = y;
    segment->x1 = x1;
    segment->x2 = x2;
    if (saved_tail == nullptr)
        saved_head = segment;
    else
        saved_tail->next = segment;
    saved_tail = segment;
    get_row(y, x1, x2, segment_pixels(segment));
}

void gif_restore_saved(uint16_t& failed) {
    if (!save_under_on) return;
    for (SavedRowSegment* s = saved_head; s != nullptr;) {
        SavedRowSegment* next = s->next;
        uint16_t count = uint16_t(s->x2 - s->x1 + 1);
        std::memcpy(row_buffer, segment_pixels(s), count);
        put_row(s->y, s->x1, s->x2, row_buffer);
        // The far heap cannot refuse a block it handed out, so `failed` stays clear here.
        free_far(s);
        s = next;
    }
    (void)failed;
    saved_head = saved_tail = nullptr;
    save_under_on = 0;
}

void gif_restore_background() {
    ImageInfo& info = image_info;
    // A refused image may have any width; only what the row buffer holds is painted.
    if (info.image_width == 0 || info.image_width > gif_max_width) return;
    info.interlaced = 0;
    // The rectangle is painted in the background colour even when that colour is the
    // transparent one.
    info.transparency_on = 0;
    row_x = 0;
    row_y = info.image_top;
    // The image may have ended at the bottom of the view; the fill is a new pass. A key
    // typed during it does not leave part of the rectangle unfilled.
    image_done = 0;
    for (uint16_t n = 0; n < info.image_height && !image_done; ++n) {
        // Rows the view does not show are only passed over.
        if (!row_wanted()) {
            pass_image_row();
            continue;
        }
        std::memset(row_buffer, info.background_index, info.image_width);
        gif_row_done();
    }
}

void gif_after_block() {
    if (!stop_requested && !gif_no_pause) {
        if (user_input_flag == 1 && delay_hundredths == 0) {
            key_queue[0] = 0;
            read_raw_key();
        } else if (delay_hundredths > 0) {
            key_queue[0] = 0;
            if (wait_key_seconds(uint16_t(delay_hundredths / 100)) == key_escape) stop_requested = 1;
        }
    }
    const ImageInfo& info = image_info;
    pending = {disposal_method, info.image_left, info.image_top, info.image_width, info.image_height};
}

void gif_dispose_pending() {
    const PendingDisposal disposal = pending;
    pending.method = 0;
    if (disposal.method == 2) {
        // The next block's graphic control is already in force: only the rectangle of
        // the block before is filled, and the new values are kept.
        ImageInfo& info = image_info;
        const ImageInfo kept = info;
        info.image_left = disposal.left;
        info.image_top = disposal.top;
        info.image_width = disposal.width;
        info.image_height = disposal.height;
        gif_restore_background();
        info = kept;
        image_done = 0;
    } else if (disposal.method == 3) {
        uint16_t failed = 0;
        gif_restore_saved(failed);
        if (failed) {
            stop_requested = 1;
            show_error(error_code::restoring_image);
        }
    }
}

void gif_drop_pending() { pending.method = 0; }

void gif_reset_block_state() {
    ImageInfo& info = image_info;
    info.colour_count = uint16_t(1u << global_bits);
    std::memcpy(info.palette.data(), gif_global_palette.data(), info.colour_count * sizeof(PaletteEntry));
    info.interlaced = 0;
    disposal_method = 0;
    user_input_flag = 0;
    info.transparency_on = 0;
    delay_hundredths = 0;
}

void gif_skip_sub_blocks() {
    // Every sub-block moves the position forward, so the loop ends with the file.
    for (;;) {
        uint8_t count = read_byte();
        if (at_eof || io_error) {
            gif_unexpected_end();
            return;
        }
        if (count == 0) return;
        uint32_t position = 0;
        uint16_t status = 0;
        tell_input(position, status);
        if (status != 0) return;
        seek_input(position + count, status);
        if (status != 0) return;
    }
}
