// The PostScript prolog sent at the start of every PostScript job: 768 bytes of text with CR LF
// line ends. Its procedure pgg takes the image parameter line and draws the picture in strips.
#pragma once

extern const char postscript_prolog[];
