/*
 * Holds the storage for the program's single image description.
 */
#include "readers/image_info.h"

// Starts from the member defaults: all zero except 8 bits per output pixel.
ImageInfo image_info;
