// Steps of the GIF reader shared between its files.
#pragma once
#include <cstdint>

extern uint8_t gif_show_info;
extern uint8_t gif_no_pause;

// The waits that follow every image and plain-text block; its disposal is kept for
// gif_dispose_pending.
void gif_after_block();
// Before the next image or plain-text block: the disposal of the block before it.
void gif_dispose_pending();
// The file ended (or the decode stopped): the last block is not disposed.
void gif_drop_pending();
// Clears the graphic control values and puts the global colours back in force.
void gif_reset_block_state();
// Reads and drops data sub-blocks up to and including the terminator.
void gif_skip_sub_blocks();
void gif_restore_background();
void gif_restore_saved(uint16_t& failed);
// Disposal 3 starts: what the next block overwrites is kept.
void gif_start_saving();
// Frees every kept segment and stops keeping them.
void gif_drop_saved();
// The information screens: the logical screen (after the header has been read) and the
// image about to be drawn (after its descriptor).
void gif_show_screen_info(bool global_table);
void gif_show_image_info();
