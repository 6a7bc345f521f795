// Snapshots of what the screen shows: NAME.png, and NAME.txt in text modes.
#pragma once
#include <string>

#include "pc/display.h"

namespace host {

// Writes the frame as an 8-bit RGB PNG at its native size. False with a message on
// failure (an empty frame is written as a single black pixel).
bool write_png(const std::string& path, const pc::Frame& frame, std::string& error);

// The same PNG in memory, at zlib `level` (-1: the default); empty when libpng fails.
std::string encode_png(const pc::Frame& frame, int level = -1);

// The text screen as UTF-8: every row in full (all columns, trailing blanks kept), CP437
// shown as Unicode, each row ended by '\n'.
std::string text_screen_utf8(const pc::TextScreen& screen);

// Renders the PC's screen and writes NAME.png, plus NAME.txt when a text mode is on.
// Problems are reported on stderr; the run goes on.
void take_snapshot(const std::string& name);

}  // namespace host
