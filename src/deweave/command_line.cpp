/*
 * Turns argv into a CommandLine. A leading --help or --version ends parsing at once; otherwise
 * each argument is an option or, in turn, the input name, the output name or an extra. Errors
 * never stop the scan, so every problem is collected into messages. Missing or identical names are
 * reported after the scan.
 */
#include "deweave/command_line.h"

#include <cstring>

namespace deweave {

bool is_option(const char* argument) {
    if (argument[0] == '-') return true;
    // An empty argument is not an option and falls through to the file names; "/tmp/a.gif" holds a
    // second '/', so it is a path rather than an option.
    return argument[0] == '/' && std::strchr(argument + 1, '/') == nullptr;
}

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line;
    int i = 1;
    // Host options come first.
    if (i < argc && std::strcmp(argv[i], "--help") == 0) {
        line.host_request = HostRequest::kHelp;
        return line;
    }
    if (i < argc && std::strcmp(argv[i], "--version") == 0) {
        line.host_request = HostRequest::kVersion;
        return line;
    }
    // Only argv[1] can be a host option; a later --help reaches is_option and, its second
    // character being '-', is reported as invalid.
    for (; i < argc; ++i) {
        const char* argument = argv[i];
        if (is_option(argument)) {
            // Only the second character counts: "-nq" is -n.
            if (argument[1] == 'n') {
                line.convert_interlaced = false;
            } else {
                line.messages += std::string("Invalid option \"") + argument + "\" \n";
                line.error = true;
            }
        } else if (!line.has_input) {
            line.input_name = argument;
            line.has_input = true;
        } else if (!line.has_output) {
            line.output_name = argument;
            line.has_output = true;
        } else {
            line.messages += std::string("Invalid Parameter \"") + argument + "\" \n";
            line.error = true;
        }
    }
    if (!line.has_input) {
        line.messages += "Input filename not specified.\n";
        line.error = true;
    }
    if (!line.has_output) {
        line.messages += "Output filename not specified.\n";
        line.error = true;
    }
    if (line.has_input && line.has_output && line.input_name == line.output_name) {
        line.messages += "Error: Same name for Input and Output files\n";
        line.error = true;
    }
    return line;
}

}  // namespace deweave
