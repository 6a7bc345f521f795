// The interactive mode screen of the mode setup: the table with its marks, then one change
// (select a mode, disable or enable one for the automatic choice, or describe the user's
// BIOS mode).
#pragma once

void run_mode_screen();
