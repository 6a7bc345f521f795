// GIF LZW data written by the tests: a plain encoder from pixels to codes, a packer that
// writes any code sequence with the code widths a decoder reads them at, and the data
// sub-blocks around them. One width rule for every test, the one giflib and both programs
// follow.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The code width a decoder reads each code at: it grows once the next free entry needs
// another bit, checked after every code including the first after a clear code (so
// minimum code sizes 0 and 1 read their second code one bit wider, as giflib does).
class LzwCodeWidth {
  public:
    explicit LzwCodeWidth(int min_code_size)
        : min_code_size_(min_code_size), clear_(1 << min_code_size) { restart(); }
    int width() const { return width_; }
    // The table's size when the last code came.
    int next_free() const { return next_; }
    void took(int code) {
        if (code == clear_) {
            restart();
            return;
        }
        if (code == clear_ + 1) return;
        if (!first_ && next_ < 4096) ++next_;
        first_ = false;
        if (next_ >= (1 << width_) && width_ < 12) ++width_;
    }

  private:
    void restart() {
        width_ = min_code_size_ + 1;
        next_ = clear_ + 2;
        first_ = true;
    }
    int min_code_size_, clear_;
    int width_ = 0, next_ = 0;
    bool first_ = true;
};

// Packs codes least significant bit first, each at the width a decoder reads it at.
inline std::vector<uint8_t> pack_codes(int min_code_size, const std::vector<int>& codes) {
    LzwCodeWidth rule(min_code_size);
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int held = 0;
    for (int code : codes) {
        bits |= uint32_t(code) << held;
        held += rule.width();
        while (held >= 8) {
            out.push_back(uint8_t(bits));
            bits >>= 8;
            held -= 8;
        }
        rule.took(code);
    }
    if (held > 0) out.push_back(uint8_t(bits));
    return out;
}

// Plain LZW: a clear code first; when the table is full, either a clear code or (with
// clear_when_full false) no more entries; the end code last.
inline std::vector<int> lzw_codes(int min_code_size, const std::vector<uint8_t>& pixels,
                                  bool clear_when_full = true) {
    const int clear = 1 << min_code_size, end = clear + 1;
    std::map<std::pair<int, int>, int> table;
    int next = clear + 2;
    std::vector<int> codes{clear};
    int w = -1;
    for (uint8_t p : pixels) {
        if (w < 0) {
            w = p;
            continue;
        }
        auto found = table.find({w, p});
        if (found != table.end()) {
            w = found->second;
            continue;
        }
        codes.push_back(w);
        if (next < 4096) {
            table[{w, p}] = next++;
        } else if (clear_when_full) {
            codes.push_back(clear);
            table.clear();
            next = clear + 2;
        }
        w = p;
    }
    if (w >= 0) codes.push_back(w);
    codes.push_back(end);
    return codes;
}

// Data sub-blocks of at most 255 bytes, then (with `terminator`) the block terminator.
inline std::vector<uint8_t> data_sub_blocks(const std::vector<uint8_t>& data, bool terminator = true) {
    std::vector<uint8_t> out;
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = data.size() - at < 255 ? data.size() - at : 255;
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + ptrdiff_t(at), data.begin() + ptrdiff_t(at + n));
    }
    if (terminator) out.push_back(0);
    return out;
}

// The minimum code size byte and the sub-blocks of `pixels` encoded as above.
inline std::vector<uint8_t> lzw_image_data(int min_code_size, const std::vector<uint8_t>& pixels,
                                           bool clear_when_full = true) {
    std::vector<uint8_t> out{uint8_t(min_code_size)};
    const std::vector<uint8_t> blocks =
        data_sub_blocks(pack_codes(min_code_size, lzw_codes(min_code_size, pixels, clear_when_full)));
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}
