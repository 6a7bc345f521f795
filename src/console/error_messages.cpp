#include "console/error_messages.h"

// Spellings kept as the program has always shown them: "Insuffienct" in codes 6 and 7, two
// blanks after "in" in code 4, and a trailing blank in codes 23, 24 and 26 (a tag number
// follows those).
const char* const error_messages[error_message_count] = {
    "",                                                         // 0
    "File Seek Error",                                          // 1
    "Unexpected end of file or error in file",                  // 2
    "Image too wide",                                           // 3
    "name must end in  .GIF, .TIF, .PCX or .TXT if Type=Auto",  // 4
    "Error freeing memory (far heap)",                          // 5
    "Insuffienct memory (far heap)",                            // 6
    "Insuffienct memory to pre-load image",                     // 7
    "Error freeing XMS memory",                                 // 8
    "Error: move to XMS memory",                                // 9
    "Error: move from XMS memory",                              // 10
    "",                                                         // 11
    "",                                                         // 12
    "Not valid text file",                                      // 13
    "Text too wide",                                            // 14
    "",                                                         // 15
    "Not valid GIF file",                                       // 16
    "Error restoring image",                                    // 17
    "",                                                         // 18
    "",                                                         // 19
    "Not valid TIFF file",                                      // 20
    "No. of strips > 16383",                                    // 21
    "Insufficient memory (heap)",                               // 22
    "Unknown data type ",                                       // 23
    "Cannot handle readatoffset for tag ",                      // 24
    "# stripoffsets<>#bytes/strip",                             // 25
    "Unknown tag ",                                             // 26
    "Cannot handle this type of compression",                   // 27
    "File is in non-palette color",                             // 28
    "Cannot handle orientation",                                // 29
    "Cannot handle planar config",                              // 30
    "Cannot handle this type of TIFF file",                     // 31
    "",                                                         // 32
    "Not valid PCX file",                                       // 33
    "256 color palette not found",                              // 34
    "",                                                         // 35
};
