// The extended memory driver, found through INT 2Fh and called at its entry point.
#pragma once
#include <cstdint>

// The standard XMS move structure (16 bytes). With a handle of 0 the offset is a real-mode
// pointer; in this program a source or destination in conventional memory is given as a
// C++ pointer in `source_pointer` / `destination_pointer` instead.
struct XmsMove {
    uint32_t length = 0;  // even
    uint16_t source_handle = 0;
    uint32_t source_offset = 0;
    uint16_t destination_handle = 0;
    uint32_t destination_offset = 0;
    void* source_pointer = nullptr;
    void* destination_pointer = nullptr;
};

// 0 when a driver is present (its entry point is then kept), 1 when absent.
uint16_t xms_present();
// Function 09h. Success: handle != 0, error 0. Failure: handle 0, error = BL (0 with no driver).
void xms_allocate(uint16_t kilobytes, uint16_t& handle, uint8_t& error);
// Function 0Ah: 0 on success, else BL; 1 with no driver.
uint16_t xms_free(uint16_t handle);
// Function 0Bh: 0 on success, else BL; 1 with no driver.
uint16_t xms_move(const XmsMove* move);
