// The sixteen display colours for 16-colour modes with programmable colours, chosen from
// the image's adjusted palette.
#pragma once

// Fills colour_map for the colours in use, the 16 EGA palette registers and DAC entries
// 0..15 (not programmed here), then puts the background on display colour 0 and the
// contrast colour on 1.
void choose_sixteen_colours();
