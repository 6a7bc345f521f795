// Every option of the option language as one table: its letters, the form of its value, its
// range and the field it sets. The option parser, the configuration writer and --help all
// read it, so each range and each value form is written once.
#pragma once
#include <cstdint>

enum class OptionKind : uint8_t {
    number,     // decimal value checked against low..high
    time_out,   // a number, taken only when a digit follows the letters
    yes_no,     // 'Y' gives 1, any other character (or none) 0
    constant,   // sets `value`; anything after the letters is ignored
    keyword,    // sets `value`; nothing may follow the letters
    text,       // the rest of the word
    colour,     // 0..255, then visible; an entry without a field refuses after both checks
    mode_mark,  // an entry number low..high of the video mode table, marked with `value`
    key,        // a programmable key definition
    driver,     // text, then the extended video driver is loaded
    quit,
};

struct OptionDef {
    const char* letters;  // after the '-', upper case; '?' stands for any one character
    OptionKind kind;
    uint16_t low = 0, high = 0;
    uint16_t (*upper)() = nullptr;  // a high limit only known at run time
    uint16_t* word = nullptr;       // number, time-out, yes/no, constant and keyword fields
    uint8_t* colour = nullptr;
    char* text = nullptr;  // 90-byte string field
    uint16_t value = 0;    // constant, keyword and mode mark
    bool saved = true;     // written to the configuration file
    const char* help = "";
};

extern const OptionDef option_table[];
extern const uint16_t option_count;

// The entry a word names: `letters` are the upper-cased characters after the '-'. The entry
// with the most letters matching wins (the first of equals); nullptr when none matches.
const OptionDef* find_option(const char* letters);
uint16_t option_high(const OptionDef& option);

// The configuration lines of the whole record in the table's order, each without its end of
// line ("-b100", "-wcy", "-tgif", "-md3"): entries that share a field (-by and -bn, the
// preload letters, the image type keywords) give one line, the value's own; mode marks give
// one line per marked entry of the video mode table.
void write_option_lines(void (*put_line)(const char* line));
