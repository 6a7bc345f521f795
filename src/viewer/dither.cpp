// The dither buffers live across images and only grow: the output row of 0/1 values and the
// work row (signed error bytes for error diffusion, 16-bit cell sums for the halftones).
#include "viewer/dither.h"

#include <cstring>

#include "run/memory_blocks.h"

uint8_t dither_active = 0;
uint8_t dither_kind = 2;
uint8_t dither_started = 0;
uint8_t cell_width = 2;
uint8_t cell_height = 2;
uint8_t threshold_matrix[10][10];
uint8_t band_row = 0;

namespace {

struct HalftoneCell {
    uint8_t width;
    uint8_t height;
    uint8_t rows[8][8];
};

// A cell pixel is set when its threshold is below the cell's average grey.
constexpr HalftoneCell halftones[6] = {
    {2, 2, {{204, 102}, {51, 153}}},
    {3, 3, {{51, 153, 26}, {179, 230, 128}, {77, 204, 102}}},
    {4, 2, {{28, 226, 141, 113}, {56, 198, 170, 85}}},
    {4, 4, {{15, 180, 165, 150}, {30, 240, 225, 135}, {45, 195, 210, 120}, {60, 75, 90, 105}}},
    {6,
     6,
     {{27, 83, 138, 131, 76, 20},
      {34, 166, 221, 214, 159, 69},
      {89, 172, 249, 242, 207, 124},
      {96, 179, 228, 235, 200, 117},
      {41, 145, 186, 193, 152, 62},
      {6, 48, 103, 110, 55, 13}}},
    {8,
     4,
     {{16, 93, 124, 186, 178, 109, 78, 8},
      {55, 147, 217, 248, 225, 201, 140, 47},
      {62, 155, 209, 240, 232, 194, 132, 39},
      {24, 70, 101, 163, 170, 116, 85, 31}}},
};

uint8_t* output_buffer = nullptr;
uint8_t* work_buffer = nullptr;
uint16_t capacity = 0;  // pixels

int8_t* error_row() { return reinterpret_cast<int8_t*>(work_buffer); }
uint16_t* cell_sums() { return reinterpret_cast<uint16_t*>(work_buffer); }

uint16_t padded_width(uint16_t n) {
    if (dither_kind == dither_error_diffusion) return n;
    return uint16_t((n + cell_width - 1) / cell_width * cell_width);
}

}  // namespace

void select_dither(uint8_t kind) {
    dither_kind = kind;
    dither_started = 0;
    std::memset(threshold_matrix, 0, sizeof threshold_matrix);
    if (kind == dither_error_diffusion || kind < dither_kind_first || kind > dither_kind_last) {
        cell_width = 1;
        cell_height = 1;
        return;
    }
    const HalftoneCell& cell = halftones[kind - dither_kind_first];
    cell_width = cell.width;
    cell_height = cell.height;
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x) threshold_matrix[y][x] = cell.rows[y][x];
}

void release_dither_buffers() {
    if (output_buffer) free_far(output_buffer);
    if (work_buffer) free_far(work_buffer);
    output_buffer = nullptr;
    work_buffer = nullptr;
    capacity = 0;
}

bool dither_buffers_ready(uint16_t n) {
    const uint16_t needed = padded_width(n);
    if (capacity >= needed && output_buffer && work_buffer) return true;
    release_dither_buffers();
    // Two spare bytes: error diffusion writes up to two columns past the row.
    output_buffer = static_cast<uint8_t*>(alloc_far(uint16_t(needed + 2)));
    work_buffer = static_cast<uint8_t*>(alloc_far(uint16_t(needed + 2)));
    if (!output_buffer || !work_buffer) {
        release_dither_buffers();
        return false;
    }
    // A fresh error row must not inherit what the heap held.
    std::memset(work_buffer, 0, needed + 2);
    capacity = needed;
    return true;
}

uint8_t* dither_output_row() { return output_buffer; }

void diffuse_row(const uint8_t* grey, uint16_t n) {
    int8_t* error = error_row();
    if (!dither_started) {
        std::memset(error, 0, capacity + 2);
        dither_started = 1;
    }
    // error(i) must be the value from the row above, but columns ahead are rewritten as
    // the row goes: keep the old values of the next two columns aside.
    int old0 = n > 0 ? error[0] : 0;
    int old1 = n > 1 ? error[1] : 0;
    int e1 = 0, e2 = 0;
    for (uint16_t i = 0; i < n; ++i) {
        int v = grey[i] + e1 + old0;
        if (v > 127) {
            output_buffer[i] = 1;
            v -= 255;
        } else {
            output_buffer[i] = 0;
        }
        e1 = v / 4 + e2;
        e2 = v / 8;
        const int old2 = i + 2 < n ? error[i + 2] : 0;
        // Each error is held in one byte; the stores keep its low eight bits.
        error[i + 2] = int8_t(v / 16);
        if (i == 0) {
            error[1] = int8_t(v / 8);
            error[0] = int8_t(v / 4);
        } else {
            error[i + 1] = int8_t(error[i + 1] + v / 8);
            error[i] = int8_t(error[i] + v / 4);
            error[i - 1] = int8_t(error[i - 1] + v / 8);
            if (i >= 2) error[i - 2] = int8_t(error[i - 2] + v / 16);
        }
        old0 = old1;
        old1 = old2;
    }
}

bool gather_band_row(uint8_t* grey, uint16_t n) {
    if (!dither_started) {
        band_row = 0;
        dither_started = 1;
    }
    const uint16_t width = padded_width(n);
    for (uint16_t i = n; i < width; ++i) grey[i] = n ? grey[n - 1] : 0;
    const uint16_t cells = uint16_t(width / cell_width);
    uint16_t* sums = cell_sums();
    if (band_row == 0) std::memset(sums, 0, cells * sizeof(uint16_t));
    for (uint16_t c = 0; c < cells; ++c)
        for (uint8_t j = 0; j < cell_width; ++j) sums[c] = uint16_t(sums[c] + grey[c * cell_width + j]);
    ++band_row;
    if (band_row < cell_height) return false;
    band_row = 0;
    return true;
}

void band_output_row(uint8_t k, uint16_t n) {
    const uint16_t width = padded_width(n);
    const uint16_t cells = uint16_t(width / cell_width);
    const uint16_t* sums = cell_sums();
    const unsigned area = unsigned(cell_width) * cell_height;
    for (uint16_t c = 0; c < cells; ++c) {
        const unsigned average = sums[c] / area;
        for (uint8_t j = 0; j < cell_width; ++j)
            output_buffer[c * cell_width + j] = threshold_matrix[k][j] < average ? 1 : 0;
    }
}
