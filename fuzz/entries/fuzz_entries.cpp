/*
 * Pairs each fuzz entry point with its name in one table, which code outside this file walks to
 * find and run entries.
 */
#include "fuzz_entries.h"

// A new entry goes before the closing null pair, since that pair marks the end of the table.
const FuzzEntry fuzz_entries[] = {
    {"gif", fuzz_gif},
    {"tiff", fuzz_tiff},
    {"pcx", fuzz_pcx},
    {"text", fuzz_text},
    {"option_line", fuzz_option_line},
    {"slideshow", fuzz_slideshow},
    {"deweave", fuzz_deweave},
    {"config_file", fuzz_config_file},
    {"pages", fuzz_pages},
    {"cpu", fuzz_cpu},
    {"driver", fuzz_driver},
    {nullptr, nullptr},
};
