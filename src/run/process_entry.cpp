#include "run/process_entry.h"

#include "run/run_program.h"
#include "support/strings.h"

namespace {
constexpr uint16_t command_line_size = 256;
}

// DOS hands over one command tail; here it is rebuilt from the arguments, each after one
// blank. An argument that would overflow the 255 characters is dropped with all after it.
int process_entry(int argc, char** argv) {
    char command_line[command_line_size] = "";
    uint16_t length = 0;
    for (int i = 1; i < argc; ++i) {
        uint16_t added = string_length(argv[i]);
        if (length + 1 + added > command_line_size - 1) break;
        append_char(command_line, ' ');
        append_string(command_line, argv[i]);
        length = uint16_t(length + 1 + added);
    }
    return run_program(command_line);
}
