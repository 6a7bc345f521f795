#include "support/key_codes.h"

namespace {

// Runs of consecutive scan codes and the code given to the first of each run.
struct ScanRun {
    uint8_t first_scan, last_scan, first_code;
};

constexpr ScanRun scan_runs[] = {
    {0x3B, 0x44, 0x80},  // F1-F10
    {0x54, 0x71, 0x8A},  // Shift-, Ctrl-, Alt-F1 to F10
    {0x78, 0x83, 0xA8},  // Alt-1 to Alt-0, Alt-minus, Alt-equals
    {0x10, 0x19, 0xB4},  // Alt-Q to Alt-P
    {0x1E, 0x26, 0xBE},  // Alt-A to Alt-L
    {0x2C, 0x32, 0xC7},  // Alt-Z to Alt-M
    // Home, Up, PgUp, grey minus, Left, keypad 5, Right, grey plus, End, Down, PgDn, Ins, Del
    {0x47, 0x53, 0xCE},
    {0x72, 0x77, 0xDB},  // Ctrl-PrtSc, Ctrl-Left, Ctrl-Right, Ctrl-End, Ctrl-PgDn, Ctrl-Home
    {0x84, 0x84, 0xE1},  // Ctrl-PgUp
    {0x0F, 0x0F, 0xE2},  // Shift-Tab
    {0x03, 0x03, 0xE3},  // Ctrl-2
    {0x85, 0x8D, 0xE4},  // F11, F12, Shift-, Ctrl-, Alt-F11 and F12, Ctrl-Up
    {0x91, 0x94, 0xED},  // Ctrl-Down, Ctrl-Ins, Ctrl-Del, Ctrl-Tab
    {0x97, 0x99, 0xF1},  // Alt-Home, Alt-Up, Alt-PgUp
    {0x9B, 0x9B, 0xF4},  // Alt-Left
    {0x9D, 0x9D, 0xF5},  // Alt-Right
    {0x9F, 0xA3, 0xF6},  // Alt-End, Alt-Down, Alt-PgDn, Alt-Ins, Alt-Del
};

}  // namespace

uint8_t translate_scan_code(uint8_t scan) {
    for (const ScanRun& run : scan_runs)
        if (scan >= run.first_scan && scan <= run.last_scan)
            return uint8_t(run.first_code + (scan - run.first_scan));
    return key::unknown;
}
