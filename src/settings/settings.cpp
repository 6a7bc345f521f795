/*
 * Defines the program-wide settings record and run flags; reset_settings returns all of them, and
 * the programmable key table, to their start-up values.
 */
#include "settings/settings.h"

#include "settings/programmable_keys.h"

Settings settings;

uint16_t slideshow_requested = 0;
uint16_t show_named_files = 0;
uint16_t no_title = 0;
uint16_t message_position = 0;
uint16_t print_named_text = 0;
uint16_t print_listed_files = 0;

void reset_settings() {
    settings = Settings{};
    slideshow_requested = 0;
    show_named_files = 0;
    no_title = 0;
    message_position = 0;
    print_named_text = 0;
    print_listed_files = 0;
    reset_programmable_keys();
}
