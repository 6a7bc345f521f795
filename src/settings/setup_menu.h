// The setup menu: a form of the most used settings with their values, a one-key selection
// line and a four-line work area for prompts and fields. Opened from the browser.
#pragma once

// Returns when the user leaves the menu (Q, Enter or Esc). Every field edited is stored in
// the Settings record at once; Z saves the whole record to the configuration file.
void setup_menu();
