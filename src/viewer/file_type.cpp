/*
 * Holds the type of the open file, which starts out as GIF.
 */
#include "viewer/file_type.h"

uint8_t file_type = file_type_gif;
