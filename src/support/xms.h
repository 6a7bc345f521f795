// The extended memory driver, found through INT 2Fh and called at its entry point.
#pragma once
#include <cstdint>

#include "pc/xms.h"

// The standard XMS move structure; with a handle of 0 a C++ pointer to conventional memory
// goes in source_pointer / destination_pointer.
using XmsMove = pc::XmsMove;

// 0 when a driver is present (its entry point is then kept), 1 when absent.
uint16_t xms_present();
// Function 09h. Success: handle != 0, error 0. Failure: handle 0, error = BL (0 with no driver).
void xms_allocate(uint16_t kilobytes, uint16_t& handle, uint8_t& error);
// Function 0Ah: 0 on success, else BL; 1 with no driver.
uint16_t xms_free(uint16_t handle);
// Function 0Bh: 0 on success, else BL; 1 with no driver.
uint16_t xms_move(const XmsMove* move);
