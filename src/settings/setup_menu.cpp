// The setup menu. Every position is counted in rows above `menu_row`, the row of
// "Selection: ", which is only known once the form has been written under the title.
#include "settings/setup_menu.h"

#include "console/colour_picker.h"
#include "console/console.h"
#include "print/print_channel.h"
#include "print/printer_table.h"
#include "settings/config_file.h"
#include "settings/option_table.h"
#include "settings/settings.h"
#include "support/dos_services.h"
#include "support/key_codes.h"
#include "support/strings.h"
#include "video/bios_services.h"

namespace {

// Screen row of the "Selection: " line. draw_menu reads it from the cursor once the form is
// written, so it is only valid after a draw; every at() call and the work area are placed relative
// to it.
uint8_t menu_row = 0;

// First column of a value in the left and right halves of the form, just past the blank that
// follows each label's colon.
constexpr uint8_t left_value = 24, right_value = 54;
// The print size line is "WWWWW x HHHHH unit": width at 54 takes five cells, " x " three more, so
// the height starts at 54 + 5 + 3 = 62. The unit field sits at 68, one cell after the height's
// five cells and the blank that opens " cm"/" in.".
constexpr uint8_t print_height_column = 62, print_unit_column = 68;
constexpr uint16_t work_area_rows = 4, work_area_width = 79;
constexpr uint8_t plain_attribute = 0x07;
constexpr uint16_t device_field_width = 35;
// Upper bound for read_hundredths when asking for paper height, that is 327.67 in the chosen unit.
constexpr uint16_t largest_paper_height = 32767;  // hundredths; no option sets it

// Rows above menu_row.
namespace row {
// Each value is the number of line breaks between that form line and the Selection line: Save is
// the first line written, then 13 lines of form_top and form_bottom and a blank line, so 14.
// Adding or removing a line shifts every row above it.
constexpr uint8_t save = 14, info = 13, display = 12, beep = 11, brightness = 10, zoom = 9, center = 8, print = 7,
                  print_dither = 6, device = 5, printer = 4, colours = 3, quit = 2;
}

// Labels only; show_values later writes each value over the blanks after a colon, so the label
// widths fix left_value and right_value.
const char* const form_top =
    "\r\nI. Info         Brief :            Detailed         :  "
    "\r\nD. Display Options       "
    "\r\n     Beep at End      :            Timeout (sec.)   :  "
    "\r\n     Brightness (%)   :            Contrast (Gamma) :  "
    "\r\n     Zoom Factor (%)  :            Display Dither   :  "
    "\r\n     Center image     :            Pan Percentage   :  ";
// Ends with the cursor after "Selection: ", which is where draw_menu takes menu_row from; the work
// area starts on that line.
const char* const form_bottom =
    "\r\nP. Print Options         "
    "\r\n     Print Dither     :            Print Size       :  "
    "\r\n     Print Device/file:  "
    "\r\n     Printer          :  "
    "\r\nC. Menu Colors           "
    "\r\nQ. Quit                  "
    "\r\n"
    "\r\nSelection: ";
// Two lines, written into the work area only while a dither number is being edited.
const char* const dither_legend =
    "Monochrome Display & Print Dither options:\r\n"
    "  1=No dither  2=2x2  3=3x3  4=4x2  5=4x4  6=6x6  7=8x4  8=Error_Diffusion";

// Converts a form row to a screen row, for example menu_row 24 and row::info 13 give screen row
// 11.
void at(uint8_t rows_above, uint8_t column) { set_cursor(uint8_t(menu_row - rows_above), column); }

// Blanks the Selection line and the three below it, then returns the cursor to the start of the
// Selection line so the next prompt overwrites it.
void clear_work_area() {
    set_cursor(menu_row, 0);
    // Each write_char_attr leaves the cursor after the 79 blanks, and "\r\n" then moves to column
    // 0 of the next row.
    for (uint16_t i = 0; i < work_area_rows; ++i) {
        write_char_attr(' ', plain_attribute, work_area_width);
        write_text("\r\n");
    }
    set_cursor(menu_row, 0);
}

void show_yes_no(uint8_t rows_above, uint8_t column, uint16_t flag) {
    at(rows_above, column);
    // Three cells, so the two blanks clear whatever was left in the field.
    write_mode(flag != 0 ? "y  " : "n  ");
}

void show_number(uint8_t rows_above, uint8_t column, uint16_t value) {
    at(rows_above, column);
    write_word(value, 0, settings.mode_display_colour);
}

// '6.40 ', '12.50', '0.05 ': whole part, point, two digits, a blank below 10.
void write_hundredths(uint16_t value) {
    write_word(uint16_t(value / 100), 0, settings.mode_display_colour);
    write_mode(value % 100 < 10 ? ".0" : ".");
    write_word(uint16_t(value % 100), 0, settings.mode_display_colour);
    if (value / 100 < 10) write_mode(" ");
}

// Width 0 means dot-for-dot and height 0 means automatic. The display is rewritten after each
// print size field so the form keeps the stored values.
void show_print_size() {
    at(row::print_dither, right_value);
    if (settings.print_width == 0)
        write_mode("DfD  ");
    else
        write_hundredths(settings.print_width);
    write_mode(" x ");
    if (settings.print_height == 0) {
        write_mode("Auto ");
    } else {
        // The height goes to its fixed column, the same one print_options opens the height field
        // at.
        at(row::print_dither, print_height_column);
        write_hundredths(settings.print_height);
    }
    // Any unit other than 1 is shown as inches. The trailing blanks erase what a longer earlier
    // line left behind.
    write_mode(settings.print_unit == 1 ? " cm         " : " in.        ");
}

// Only the name is used; the parameter record is filled because get_printer returns both.
void show_printer_name() {
    char name[string_capacity];
    PrinterParameters parameters{};
    get_printer(settings.printer_number, name, parameters);
    at(row::printer, left_value);
    write_mode(name);
}

// Every helper positions the cursor itself, so the order of the calls does not matter for the
// layout.
void show_values() {
    show_yes_no(row::info, left_value, settings.info_brief);
    show_yes_no(row::info, right_value, settings.info_detailed);
    show_yes_no(row::beep, left_value, settings.beep_at_end);
    show_number(row::beep, right_value, settings.timeout_seconds);
    show_number(row::brightness, left_value, settings.brightness_percent);
    show_number(row::brightness, right_value, settings.contrast_gamma);
    show_number(row::zoom, left_value, settings.zoom_factor_percent);
    show_number(row::zoom, right_value, settings.display_dither);
    show_yes_no(row::center, left_value, settings.center_image);
    show_number(row::center, right_value, settings.pan_percent);
    show_number(row::print_dither, left_value, settings.print_dither);
    show_print_size();
    at(row::device, left_value);
    write_mode(settings.print_device);
    show_printer_name();
}

// Clears the screen and rewrites the whole form. This is the only place menu_row is set, so it
// must run before any field is shown or edited, and again after anything that cleared the screen.
void draw_menu() {
    begin_text_screen();
    write_filenumber("Z");
    write_text(". Save setup         ");
    write_text(form_top);
    write_text(form_bottom);
    uint8_t column = 0;
    // Reading the row here, after the form is written, keeps the positions right however far down
    // the form ended.
    get_cursor(menu_row, column);
    const struct {
        uint8_t rows_above;
        const char* letter;
    } hot_letters[] = {{row::info, "I"}, {row::display, "D"}, {row::print, "P"}, {row::colours, "C"}, {row::quit, "Q"}};
    // Rewrites the first character of each hot line in the file-number colour over the plain
    // letter already written; Z was written that way directly.
    for (const auto& hot : hot_letters) {
        at(hot.rows_above, 0);
        write_filenumber(hot.letter);
    }
    show_values();
}

// The field and range of the option named by `letters`: the menu takes both from the
// option table, so a value the menu accepts is one the saved configuration gives back.
const OptionDef& option_named(const char* letters) { return *find_option(letters); }

// The option's low bound, its high bound and its current value all come from the option table. The
// entry is the default, and the result is stored straight into the setting the option points at.
uint16_t read_option_number(const char* letters) {
    const OptionDef& option = option_named(letters);
    return *option.word = read_number(option.low, option_high(option), *option.word);
}

// Same as read_option_number for values kept in hundredths.
uint16_t read_option_hundredths(const char* letters) {
    const OptionDef& option = option_named(letters);
    return *option.word = read_hundredths(option.low, option_high(option), *option.word);
}

// A number field at its place in the form, showing the current value.
void edit_number(uint8_t rows_above, uint8_t column, const char* letters) {
    at(rows_above, column);
    read_option_number(letters);
}

// Edits the flag in place in the Settings record at its form position.
void edit_yes_no(uint8_t rows_above, uint8_t column, uint16_t& field) {
    at(rows_above, column);
    yes_no_field(field);
}

// Fields are visited in form order, left value then right value on each line. Whatever the user
// enters is already stored when the next field opens.
void edit_display_options() {
    edit_yes_no(row::beep, left_value, settings.beep_at_end);
    edit_number(row::beep, right_value, "T");
    // Brightness from 1 like -b: a 0 would be saved as a line the next start refuses.
    edit_number(row::brightness, left_value, "B");
    edit_number(row::brightness, right_value, "BC");
    edit_number(row::zoom, left_value, "ZF");
    // The legend is shown only while the display dither is edited, and the work area is cleared
    // again afterwards.
    clear_work_area();
    write_mode(dither_legend);
    edit_number(row::zoom, right_value, "FD");
    clear_work_area();
    edit_yes_no(row::center, left_value, settings.center_image);
    edit_number(row::center, right_value, "ZP");
}

// There is no way out of this field but a device the print channel accepts.
void edit_print_device() {
    // Each pass blanks the 35-cell field in the value colour so a shorter entry leaves no tail.
    // The device is upper-cased and trimmed before the check, so the stored string is exactly the
    // one that was accepted.
    for (;;) {
        at(row::device, left_value);
        write_char_attr(' ', settings.mode_display_colour, device_field_width);
        at(row::device, left_value);
        edit_text_field(0, 0, settings.print_device);
        upper_case_string(settings.print_device);
        trim_blanks(settings.print_device);
        if (print_device_valid(settings.print_device)) return;
        write_mode("Invalid print device");
        pause_two_seconds();
    }
}

// Replaces the form with a numbered list of printers 1 to printer_count(), so the caller has to
// redraw the menu. Further questions depend on the chosen printer's parameters: orientation and
// paper height for PostScript, margins when page_margins is 1, and a form-feed question every
// time.
void choose_printer() {
    begin_text_screen();
    write_text("\r\nPrinter Options: \r\n\r\n");
    char name[string_capacity];
    PrinterParameters parameters{};
    for (uint16_t number = 1; number <= printer_count(); ++number) {
        write_word(number, 2, settings.filenumber_colour);
        write_text(". ");
        get_printer(number, name, parameters);
        write_text(name);
        write_text("\r\n");
    }
    write_text("\r\nSelection: ");
    read_option_number("P");

    // Reads the parameters of the printer just selected, not the one shown before, through the
    // setting that option P stored.
    get_printer(settings.printer_number, name, parameters);
    if (parameters.band_kind == band_kind_code::postscript) {
        write_text("\r\nOrientation: 0=portrait, 1=landscape: ");
        settings.print_orientation = read_number(0, 1, settings.print_orientation);
        write_text("\r\nPaper Height: ");
        settings.paper_height = read_hundredths(0, largest_paper_height, settings.paper_height);
    }
    if (parameters.page_margins == 1) {
        write_text("\r\nPrint left margin: ");
        read_option_hundredths("PL");
        write_text("Print  top margin: ");
        read_option_hundredths("PT");
    }
    write_text("\r\nForm Feed after print: ");
    yes_no_field(settings.form_feed_after_print);
}

// The print fields in order: dither, width, height, unit, then device and printer. Each step
// clears the work area, writes its hint and opens the field at its form position.
void print_options() {
    clear_work_area();
    write_mode(dither_legend);
    edit_number(row::print_dither, left_value, "FP");

    clear_work_area();
    write_mode("Enter 0.00 for dot-for-dot printing");
    at(row::print_dither, right_value);
    read_option_hundredths("PX");
    // Re-shows the whole size line so an entry of 0 turns into DfD or Auto at once.
    show_print_size();

    clear_work_area();
    write_mode("Enter 0.00 for auto print height");
    at(row::print_dither, print_height_column);
    read_option_hundredths("PY");
    show_print_size();

    clear_work_area();
    write_mode("Unit:  0=inches 1=cm  Enter 0 or 1.");
    at(row::print_dither, print_unit_column);
    // Blanks two cells and steps back over them, so the unit entry starts on a clean cell at
    // column 68.
    write_mode("  \b\b");
    read_option_number("UL");
    show_print_size();
    clear_work_area();

    edit_print_device();
    choose_printer();
}

// Four prompt lines go in the work area. Column 20 is just past "   Directory color: " on the
// Selection row, and each pick_colour starts where the previous one left the cursor.
void colour_options() {
    clear_work_area();
    write_text("   Directory color: \r\n  Filenumber color: \r\nMode display color: \r\nGeneral text color: ");
    set_cursor(menu_row, 20);
    pick_colour(settings.directory_colour);
    pick_colour(settings.filenumber_colour);
    pick_colour(settings.mode_display_colour);
    pick_colour(settings.general_text_colour);
}

// Writes the file only on a yes answer. The pause keeps the work area on screen before the menu
// loop clears it again.
void save_setup() {
    clear_work_area();
    write_text("Save configuration ? [y|n] ");
    uint16_t answer = 0;
    yes_no_field(answer);
    if (answer == 0) return;
    save_config_file();
    pause_two_seconds();
}

}  // namespace

void setup_menu() {
    draw_menu();
    for (;;) {
        clear_work_area();
        write_text("Selection: ");
        write_mode("Q\b");
        uint8_t k = uint8_t(to_upper(char(read_raw_key())));
        // Maps both Enter and Esc to 'Q', so a bare keypress leaves the menu just like Q.
        if (k == key::enter || k == key::esc) k = 'Q';
        write_char_attr(k, settings.mode_display_colour, 1);
        switch (k) {
            case 'I':
                edit_yes_no(row::info, left_value, settings.info_brief);
                edit_yes_no(row::info, right_value, settings.info_detailed);
                break;
            case 'D':
                edit_display_options();
                break;
            case 'P':
                print_options();
                draw_menu();
                break;
            case 'C':
                colour_options();
                draw_menu();  // in the new colours
                break;
            case 'Z':
                save_setup();
                break;
            case 'Q':
                return;
            default:
                break;
        }
    }
}
