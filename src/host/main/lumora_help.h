// lumora's own options, as --help lists them after the host options: one line per entry of
// the option table (entries that set one field share a line), then examples.
#pragma once
#include <cstdio>
#include <string>

#include "settings/option_table.h"

// Builds "-" and the option's letters, lowercased, then a placeholder for the value its kind
// takes: " n", " y/n", " text" or " key,kind,text". Every other kind takes no value.
inline std::string lumora_option_syntax(const OptionDef& option) {
    std::string syntax = "-";
    for (const char* c = option.letters; *c; ++c) syntax += char(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    switch (option.kind) {
        case OptionKind::number:
        case OptionKind::time_out:
        case OptionKind::colour:
        case OptionKind::mode_mark:
            return syntax + " n";
        case OptionKind::yes_no:
            return syntax + " y/n";
        case OptionKind::text:
        case OptionKind::driver:
            return syntax + " text";
        case OptionKind::key:
            return syntax + " key,kind,text";
        default:
            return syntax;
    }
}

// Each option goes on one line, its syntax padded to 14 characters so the help starts at column
// 17. A longer syntax stands alone, and its help goes on the next line, indented to that same
// column.
inline std::string lumora_help() {
    std::string out =
        "\nlumora options (before the file names; letters and values are case-blind, no blank before a value):\n";
    for (uint16_t i = 0; i < option_count; ++i) {
        const OptionDef& option = option_table[i];
        // Options whose help is empty are left out of the list.
        if (option.help[0] == 0) continue;
        std::string syntax = lumora_option_syntax(option);
        std::string help = option.help;
        // -by, -bn / -mn, -mc, -mx / the image type keywords: one field, one line.
        bool grouped = option.kind == OptionKind::constant || option.kind == OptionKind::keyword;
        // Grouping works only because the table keeps a field's entries next to each other.
        // Consecutive constant or keyword entries with the same word share one line, such as "-by,
        // -bn", and only the first entry's help is shown.
        while (grouped && i + 1 < option_count && option_table[i + 1].kind == option.kind &&
               option_table[i + 1].word == option.word) {
            ++i;
            syntax += ", " + lumora_option_syntax(option_table[i]);
        }
        // The numeric kinds show their range, from low up to what option_high gives.
        if (option.kind == OptionKind::number || option.kind == OptionKind::time_out ||
            option.kind == OptionKind::colour || option.kind == OptionKind::mode_mark)
            help += " (" + std::to_string(option.low) + " to " + std::to_string(option_high(option)) + ")";
        char line[64];
        // snprintf bounds the padded syntax to the 64-byte line buffer.
        std::snprintf(line, sizeof line, syntax.size() > 14 ? "  %s\n                 " : "  %-14s ", syntax.c_str());
        out += line + help + "\n";
    }
    out += R"(Good to know:
  A picture leaves by itself after 20 seconds: -t43200 keeps it until a key is
  pressed (a line -t43200 in LUMORX.CFG, in the program's directory, always).
  Large pictures open at 100 %: -s4 fits them to the screen keeping their shape.
  The browser shows DOS 8.3 names (long names as NAME~1.EXT aliases).
  A screen ending in "Press Enter to Continue" is left with Enter; Ctrl-C ends the run.
Examples:
  lumora                      browse the current directory
  lumora -s4 -t43200 *.gif    show every GIF file fitted to the screen, each until a key
  lumora -rs show.lst         run the slideshow script show.lst
)";
    // The fixed notes and examples follow the option lines.
    return out;
}
