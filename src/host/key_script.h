// Key scripts (--keys): keys typed before the real keyboard, pauses and snapshots.
//   each character     its key (a newline is Enter; characters of CP437 beyond ASCII
//                      come as Alt + keypad digits would give them, with scan code 0)
//   {Enter} {F1} ...   a named key; {Ctrl-Home} {Alt-P} {Shift-F1} {Ctrl-Alt-Del}
//   {wait N}           no key until the clock has moved N tenths of a second
//   {snap NAME}        write NAME.png (and NAME.txt in text modes)
//   {{} {}}            the characters { and }
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct ScriptStep {
    enum class Kind { key, wait, snap } kind = Kind::key;
    uint16_t word = 0;    // key: scan code << 8 | ASCII
    uint32_t tenths = 0;  // wait
    std::string name;     // snap: file name without extension
};

// False with a message naming the offending part when the script cannot be read.
bool parse_key_script(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace host
