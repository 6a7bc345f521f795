#include "print/band_state.h"

BandState band_state;
