// The XMS driver (HIMEM.SYS 3.0 style) over host memory. INT 2Fh AX=4300h reports it,
// AX=4310h gives its entry point; a FAR CALL to that entry is `xms_call`.
#pragma once
#include <cstdint>

#include "pc/registers.h"

namespace pc {

// The move structure of function 0Bh (r.pointer points at one). Handle 0 means
// conventional memory: on the real machine the offset is then a segment:offset; since
// the program's buffers are ordinary C++ memory, `source_pointer` / `destination_pointer`
// carry the address instead when set (the segment:offset into the PC's memory is used
// when they are null).
struct XmsMove {
    uint32_t length = 0;  // must be even
    uint16_t source_handle = 0;
    uint32_t source_offset = 0;
    uint16_t destination_handle = 0;
    uint32_t destination_offset = 0;
    const void* source_pointer = nullptr;
    void* destination_pointer = nullptr;
};

// AH = function: 00h version, 08h query free, 09h allocate (DX KB), 0Ah free (DX handle),
// 0Bh move (pointer -> XmsMove), 0Eh handle information. AX = 1 on success; AX = 0 with
// the error in BL on failure (80h for functions not offered).
void xms_call(Registers& r);

// Where INT 2Fh AX=4310h says the entry point is.
constexpr uint16_t xms_entry_segment = 0x0070;
constexpr uint16_t xms_entry_offset = 0x0010;

}  // namespace pc
