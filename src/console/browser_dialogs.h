// The browser's option dialogs: directory (key D), image type (T) and scaling with the
// preload choice (S). None can be cancelled; Enter on a prefilled field keeps its value.
#pragma once

// Path, sort order, list form and, for a list with dates, the date form. The browser
// clears the screen first.
void directory_dialog();
// image_type from a numbered list; the browser then follows it with retype_browse_path.
void type_dialog();
// preload_mode, then prescale_mode and, for manual scaling, the two percentages.
void scale_dialog();
