// What stays on the terminal when a run ends: a text screen as lines of UTF-8.
#pragma once
#include <string>

#include "pc/display.h"

namespace host {

// The rows of `screen` down to the last one holding anything, each without its trailing
// blanks and ended by '\n'; empty for a blank screen. Blanks are 00h, 20h and FFh.
std::string final_text(const pc::TextScreen& screen);

}  // namespace host
