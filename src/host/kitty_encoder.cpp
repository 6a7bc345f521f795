#include <algorithm>

#include "host/graphics_encoders.h"

namespace host {

std::string encode_kitty(std::string_view png, uint32_t id) {
    // The protocol's limit for one escape's payload.
    constexpr size_t chunk = 4096;
    std::string data = base64(png);
    std::string out;
    size_t at = 0;
    do {
        size_t size = std::min(chunk, data.size() - at);
        bool more = at + size < data.size();
        out += "\x1b_G";
        // Only the first chunk carries the keys; the others only whether more follow.
        if (at == 0) out += "a=T,f=100,i=" + std::to_string(id) + ",p=1,q=2,C=1,";
        out += more ? "m=1;" : "m=0;";
        out.append(data, at, size);
        out += "\x1b\\";
        at += size;
    } while (at < data.size());
    return out;
}

std::string kitty_delete_all() { return "\x1b_Ga=d,d=A,q=2\x1b\\"; }

}  // namespace host
