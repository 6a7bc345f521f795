/*
 * Wraps PNG bytes in an OSC 1337 inline-image escape ended by BEL, drawn at exactly width x height
 * pixels without moving the cursor.
 */
#include "host/graphics_encoders.h"

namespace host {

std::string encode_iterm(std::string_view png, int width, int height) {
    return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) + ";width=" + std::to_string(width) +
           "px;height=" + std::to_string(height) +
           "px;preserveAspectRatio=0;doNotMoveCursor=1:" + base64(png) + "\a";
}

}  // namespace host
