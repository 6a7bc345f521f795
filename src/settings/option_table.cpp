// The option table, in the order the configuration file is written. Entries that are not
// saved (programmable keys, quit, run control) follow the record's own.
#include "settings/option_table.h"

#include "console/console.h"
#include "print/printer_table.h"
#include "settings/settings.h"
#include "support/strings.h"
#include "video/video_mode.h"

namespace {

// Upper bound for the print margin and print size entries, which the help texts give in
// hundredths.
constexpr uint16_t largest_hundredths = 32767;
// Upper bound for the window offset and window size entries.
constexpr uint16_t largest_window = 32767;

// Builds a checked decimal entry whose range is fixed when the table is built; the field changes
// only when the value passes low..high.
constexpr OptionDef number(const char* letters, uint16_t low, uint16_t high, uint16_t* field, const char* help) {
    return {.letters = letters, .kind = OptionKind::number, .low = low, .high = high, .word = field, .help = help};
}
// Like number, but the high limit comes from a function called each time the word is applied
// (through option_high), so it follows the state at that moment; high stays 0 here and means
// nothing for these entries.
constexpr OptionDef number_to(const char* letters, uint16_t low, uint16_t (*upper)(), uint16_t* field,
                              const char* help) {
    return {.letters = letters, .kind = OptionKind::number, .low = low, .upper = upper, .word = field, .help = help};
}
// Sets the field to 1 when the value starts with Y and to 0 otherwise; the writer puts y or n.
constexpr OptionDef yes_no(const char* letters, uint16_t* field, const char* help) {
    return {.letters = letters, .kind = OptionKind::yes_no, .word = field, .help = help};
}
// One of several entries that share a field, each with its own value; the writer picks the entry
// whose value the field currently holds.
constexpr OptionDef constant(const char* letters, uint16_t value, uint16_t* field, const char* help) {
    return {.letters = letters, .kind = OptionKind::constant, .word = field, .value = value, .help = help};
}
// As constant, but find_option takes it only when no character follows its letters, so -tgif is
// the keyword while -tgifx falls back to -t.
constexpr OptionDef keyword(const char* letters, uint16_t value, uint16_t* field, const char* help) {
    return {.letters = letters, .kind = OptionKind::keyword, .word = field, .value = value, .help = help};
}
// Copies the rest of the word into a 90-byte string field.
constexpr OptionDef text(const char* letters, char* field, const char* help) {
    return {.letters = letters, .kind = OptionKind::text, .text = field, .help = help};
}
// The number is checked against 0..255 first, then for visibility, and only then stored.
constexpr OptionDef colour(const char* letters, uint8_t* field, const char* help) {
    return {.letters = letters, .kind = OptionKind::colour, .low = 0, .high = 255, .colour = field, .help = help};
}
// The value is an entry number of the video mode table, 1..video_mode_entries; that entry is
// marked with `mark` instead of a field being set, so no field pointer is given.
constexpr OptionDef mode_mark(const char* letters, uint8_t mark, const char* help) {
    return {.letters = letters, .kind = OptionKind::mode_mark, .low = 1, .high = video_mode_entries, .value = mark,
            .help = help};
}
// Run control: never saved.
constexpr OptionDef run_flag(OptionDef option) {
    // Takes any builder's entry and clears saved, so write_option_lines skips it while the parser
    // still applies it.
    option.saved = false;
    return option;
}

// A function, so the printer range is counted when -p is applied rather than when the table is
// built.
uint16_t printer_limit() { return printer_count(); }
// The -s range follows prescale_mode_max as it stands when -s is applied.
uint16_t prescale_limit() { return settings.prescale_mode_max; }

}  // namespace

// Order matters twice: it is the configuration file's line order, and among entries matching the
// same number of letters the earlier one wins, so the catch-all K? must follow KD, KG, KM, KO and
// KP. For example -kd18 matches both KD and K? with two letters and takes KD, while -kz5 matches
// only K? and is refused once its number has been checked.
const OptionDef option_table[] = {
    number("B", 1, 25500, &settings.brightness_percent, "brightness in percent, 100 = unchanged"),
    number("BC", 0, 25500, &settings.contrast_gamma, "contrast (gamma), 100 = unchanged"),
    constant("BY", 1, &settings.beep_at_end, "beep when a picture is complete, or not"),
    constant("BN", 0, &settings.beep_at_end, ""),
    text("DC", settings.file_directory, "directory put before every file name given"),
    number("DD", 0, 1, &settings.date_form, "dates: 0 MM-DD-YY, 1 DD-MM-YY"),
    number("DL", 0, 2, &settings.list_form, "browser list: 0 names, 1 dates and sizes, 2 image sizes"),
    text("DM", settings.browse_path, "browser path and file mask"),
    number("DS", 0, 3, &settings.sort_order, "browser sort: 0 none, 1 name, 2 date, 3 size"),
    yes_no("EDR", &settings.overtype_default, "input fields start in overtype"),
    number("FD", 1, 8, &settings.display_dither, "dither on a two-colour display"),
    number("FP", 1, 8, &settings.print_dither, "dither for printing"),
    yes_no("IB", &settings.info_brief, "brief information screen"),
    yes_no("ID", &settings.info_detailed, "detailed information screen"),
    yes_no("IG", &settings.show_gif_comments, "show GIF comments"),
    yes_no("II", &settings.invert_image, "show pictures inverted"),
    colour("KD", &settings.directory_colour, "colour of the browser's file list"),
    colour("KG", &settings.general_text_colour, "colour of ordinary text"),
    colour("KM", &settings.mode_display_colour, "colour of input fields and values"),
    colour("KO", &settings.filenumber_colour, "colour of file numbers and hot letters"),
    {.letters = "KP", .kind = OptionKind::key, .saved = false, .help = "program a key (kind 1 next, 2 stop, 3 back, 4 as key text, 5 label text)"},
    // Any other colour letter: its number is read and checked before the letter is refused.
    {.letters = "K?", .kind = OptionKind::colour, .low = 0, .high = 255, .saved = false},
    number("M", 0, 100, &settings.video_mode, "video mode entry, 0 = chosen automatically"),
    mode_mark("MD", mode_disabled, "mode entry left out of the automatic choice"),
    mode_mark("ME", mode_enabled, "mode entry put into the automatic choice"),
    mode_mark("MA", mode_unmarked, "mode entry's mark removed"),
    constant("MN", 0, &settings.preload_mode, "preload: none, conventional memory, extended memory"),
    constant("MC", 1, &settings.preload_mode, ""),
    constant("MX", 2, &settings.preload_mode, ""),
    number_to("P", 1, printer_limit, &settings.printer_number, "printer"),
    yes_no("PC", &settings.print_keys_disabled, "print keys disabled"),
    text("PD", settings.print_device, "print device or file"),
    yes_no("PF", &settings.form_feed_after_print, "form feed after printing"),
    number("PL", 0, largest_hundredths, &settings.print_left_margin, "left margin, hundredths"),
    number("PT", 0, largest_hundredths, &settings.print_top_margin, "top margin, hundredths"),
    number("PX", 0, largest_hundredths, &settings.print_width, "print width, hundredths, 0 = dot for dot"),
    number("PY", 0, largest_hundredths, &settings.print_height, "print height, hundredths, 0 = automatic"),
    {.letters = "Q", .kind = OptionKind::quit, .saved = false, .help = "quit after reading the options"},
    number_to("S", 1, prescale_limit, &settings.prescale_mode,
              "prescaling: 1 none, 2 manual, 3 fit, 4 fit with equal scales ..."),
    number("SX", 1, 999, &settings.scale_x_percent, "manual horizontal scale, percent"),
    number("SY", 1, 999, &settings.scale_y_percent, "manual vertical scale, percent"),
    {.letters = "T", .kind = OptionKind::time_out, .low = 0, .high = no_time_out_seconds,
     .word = &settings.timeout_seconds, .help = "seconds per picture, 43200 = no limit"},
    keyword("TAUTO", image_type_code::automatic, &settings.image_type, "picture type: by file extension, GIF, TIFF, PCX, text"),
    keyword("TGIF", image_type_code::gif, &settings.image_type, ""),
    keyword("TTIF", image_type_code::tiff, &settings.image_type, ""),
    keyword("TPCX", image_type_code::pcx, &settings.image_type, ""),
    keyword("TTXT", image_type_code::text, &settings.image_type, ""),
    number("UL", 0, 1, &settings.print_unit, "print unit: 0 inches, 1 centimetres"),
    {.letters = "V", .kind = OptionKind::driver, .text = settings.video_driver_name,
     .help = "extended video driver (empty: none)"},
    yes_no("WC", &settings.center_image, "centre the picture in the window"),
    number("WOX", 0, largest_window, &settings.window_offset_x, "window left edge"),
    number("WOY", 0, largest_window, &settings.window_offset_y, "window top edge"),
    number("WX", 0, largest_window, &settings.window_width, "window width, 0 = the screen's"),
    number("WY", 0, largest_window, &settings.window_height, "window height, 0 = the screen's"),
    number("ZF", 101, 400, &settings.zoom_factor_percent, "zoom step, percent"),
    number("ZP", 1, 100, &settings.pan_percent, "pan step, percent of the window"),
    // Run control of file lists and slideshows (letters of our own; see docs/options.md).
    run_flag(constant("RS", 1, &slideshow_requested, "the name after the options is a slideshow script")),
    run_flag(constant("RN", 1, &no_title, "no title screen before a file list or slideshow")),
    run_flag(constant("RL", 1, &show_named_files, "the line is a file list even without names")),
    run_flag(yes_no("RG", &settings.stay_in_graphics, "stay in graphics at the end")),
    run_flag(yes_no("RE", &settings.stop_at_list_end, "stop at the end of a file list")),
    run_flag(yes_no("RK", &settings.keep_display_mode, "keep the display mode between pictures")),
    run_flag(yes_no("RB", &settings.show_print_progress, "progress bar while printing")),
    run_flag(number("RM", 0, 9, &message_position, "the line's text is a message at keypad position n")),
    run_flag(yes_no("RT", &print_named_text, "print the line's text")),
    run_flag(yes_no("RF", &print_listed_files, "print every listed file")),
    run_flag(yes_no("CF", &settings.fixed_palette_256, "256-colour modes use the fixed 3-3-2 colours")),
};

// Counted from the array itself, so adding an entry needs no other change here.
const uint16_t option_count = sizeof option_table / sizeof option_table[0];

// A run-time limit, when the entry has one, replaces high.
uint16_t option_high(const OptionDef& option) { return option.upper != nullptr ? option.upper() : option.high; }

// Returns the entry with the longest full match of its letters. For WOX12: WC and WX fail at the
// second letter, WOY at the third, WOX matches three letters and its value starts at 12. An empty
// letters string (the bare word -) matches no entry and gives nullptr.
const OptionDef* find_option(const char* letters) {
    const OptionDef* best = nullptr;
    uint16_t best_length = 0;
    for (uint16_t i = 0; i < option_count; ++i) {
        const OptionDef& option = option_table[i];
        uint16_t length = 0;
        // A '?' matches any one character but not the end of the word.
        while (option.letters[length] != 0 && letters[length] != 0 &&
               (option.letters[length] == '?' || option.letters[length] == letters[length]))
            ++length;
        if (option.letters[length] != 0) continue;  // not all of the entry's letters are there
        // A keyword must end the word exactly; the other kinds take whatever follows as their
        // value.
        if (option.kind == OptionKind::keyword && letters[length] != 0) continue;
        // Strictly greater, so in an equal-length tie the first entry is kept.
        if (length > best_length) {
            best = &option;
            best_length = length;
        }
    }
    return best;
}

namespace {

// "-" and the letters in lower case, as the program writes them.
void start_line(char* line, const OptionDef& option) {
    // The file is written in lower case; reading upper-cases each word again before the lookup.
    line[0] = '-';
    uint16_t i = 0;
    for (; option.letters[i] != 0; ++i) {
        char c = option.letters[i];
        // Only A to Z are changed; digits and other characters pass as they are.
        line[i + 1] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    line[i + 1] = 0;
}

void append_number(char* line, uint16_t value) {
    // A uint16_t needs at most five decimal digits plus the terminator.
    char digits[8];
    format_number(value, 0, digits);
    append_string(line, digits);
}

// The first entry of the table with this field and kind: a group of entries writes one line.
bool first_of_group(const OptionDef& option) {
    // Only entries before this one are checked. All mode_mark entries have no field and the same
    // kind, so only MD counts as first; BY and BN share beep_at_end, so only BY does.
    for (const OptionDef* other = option_table; other != &option; ++other)
        if (other->kind == option.kind && other->word == option.word) return false;
    return true;
}

}  // namespace

void write_option_lines(void (*put_line)(const char* line)) {
    // Room for a string field's text plus the dash and the entry's letters.
    char line[string_capacity + 8];
    for (uint16_t i = 0; i < option_count; ++i) {
        const OptionDef& option = option_table[i];
        // Skips the run flags, KP, K? and Q.
        if (!option.saved) continue;
        switch (option.kind) {
            // A time-out is written as plain digits, so when it is read back the digit after -t
            // makes it a number rather than a refused word.
            case OptionKind::number:
            case OptionKind::time_out:
                start_line(line, option);
                append_number(line, *option.word);
                break;
            case OptionKind::colour:
                start_line(line, option);
                append_number(line, *option.colour);
                break;
            // Any nonzero value writes y, so a field holding 2 is read back as 1.
            case OptionKind::yes_no:
                start_line(line, option);
                append_string(line, *option.word != 0 ? "y" : "n");
                break;
            // A driver line is read back through -v, so applying the configuration also loads the
            // driver and rebuilds the mode table.
            case OptionKind::text:
            case OptionKind::driver:
                start_line(line, option);
                append_string(line, option.text);
                break;
            case OptionKind::constant:
            case OptionKind::keyword: {
                // Only the group's first entry writes: it scans from itself forward for the entry
                // whose value the field holds. With preload_mode 2 the MN entry finds MX and
                // writes -mx; MC and MX then write nothing themselves.
                if (!first_of_group(option)) continue;
                const OptionDef* chosen = nullptr;
                for (uint16_t j = i; j < option_count && chosen == nullptr; ++j)
                    if (option_table[j].kind == option.kind && option_table[j].word == option.word &&
                        option_table[j].value == *option.word)
                        chosen = &option_table[j];
                if (chosen == nullptr) continue;  // a value no letter names is left out
                start_line(line, *chosen);
                break;
            }
            case OptionKind::mode_mark:
                // Handled once, at MD, the group's first entry; the mode table is read from entry
                // 1, so entry 0 is never written. For each marked entry the first mode_mark entry
                // with that mark gives the letters, so entry 3 marked disabled writes -md3.
                if (!first_of_group(option)) continue;
                // One line per marked entry, in entry order; an unmarked entry writes nothing.
                for (uint16_t entry = 1; entry <= video_mode_entries; ++entry) {
                    uint8_t mark = video_mode_table[entry].mode_user_choice;
                    if (mark == mode_unmarked) continue;
                    for (uint16_t j = i; j < option_count; ++j) {
                        if (option_table[j].kind == OptionKind::mode_mark && option_table[j].value == mark) {
                            start_line(line, option_table[j]);
                            append_number(line, entry);
                            // Written here, one line per marked entry, because the shared put_line
                            // below writes only one line per table entry.
                            put_line(line);
                            break;
                        }
                    }
                }
                // Skips the shared put_line, which would otherwise write the last mode line again
                // or, with no marked entry, whatever the buffer still held.
                continue;
            // Both entries are unsaved and already skipped above; these cases only keep the switch
            // complete.
            case OptionKind::key:
            case OptionKind::quit:
                continue;
        }
        // Every case that reaches here with break has built exactly one line.
        put_line(line);
    }
}
