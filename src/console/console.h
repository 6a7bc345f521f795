// The text-screen layer: five coloured writers at the BIOS cursor, the title screen, the
// error line, number text, and the input fields. CR, LF, BEL and BS in written strings act
// as teletype controls; every other byte becomes a character cell in the writer's colour.
#pragma once
#include <cstdint>

// Writers, in the Settings console colours.
void write_text(const char* s);        // general_text_colour
void write_mode(const char* s);        // mode_display_colour
void write_filenumber(const char* s);  // filenumber_colour
void write_directory(const char* s);   // directory_colour
// The same in any attribute.
void write_in_colour(const char* s, uint8_t attribute);

// Background bits 4-6 differ from foreground bits 0-3.
bool colour_is_visible(uint8_t attribute);

void press_enter_to_continue();
void pause_two_seconds();

// Mode 3 (or 7 when the program started in mode 7), the two title lines and a rule of 0xCD.
void begin_text_screen();
extern uint16_t title_screen_shown;  // set by begin_text_screen

// The error line: current file name, " - ", the message of `code` ("Error" beyond the
// table), then a two-second pause. Silent while report_errors is 0.
void show_error(uint8_t code);
extern char current_file_name[90];  // full name of the file being worked on
extern uint16_t report_errors;      // 0 while the viewer preloads: no error lines, no pauses

char to_upper(char c);
// Removes trailing, then leading spaces (only ' ' counts).
void trim_blanks(char* s);

// Leading decimal digits after trimming blanks ("12abc" gives 12); false with no digit.
bool parse_number(const char* s, uint32_t& value);
// parse_number, and also false above 65535; value is stored only on success.
bool parse_word(const char* s, uint16_t& value);

// Decimal text of value. width > 0 right-aligns with spaces (above 100: zero-filled to
// width - 100 digits), width < 0 left-aligns, 0 no filling; never cuts. |width| > 255 leaves
// dst unchanged.
void format_number(uint32_t value, int16_t width, char* dst);
void write_number(uint32_t value, int16_t width, uint8_t attribute);
void write_word(uint16_t value, int16_t width, uint8_t attribute);
void write_word_text(uint16_t value, int16_t width);

// Input fields, opened where the cursor stands (callers write the prompt first).
void yes_no_field(uint16_t& flag);
// The one-line editor; mode 1 ends the edit as soon as a non-empty text is emptied.
void edit_text_field(uint16_t mode, uint16_t pos, char* text);
// The field origin of the field in progress (the colour picker uses it too).
extern uint8_t field_origin_row, field_origin_column;
uint16_t read_number(uint16_t minimum, uint16_t maximum, uint16_t current);
uint16_t read_hundredths(uint16_t minimum, uint16_t maximum, uint16_t current);
