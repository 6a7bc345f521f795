// The utility's arguments: host options first, then options and the two file names in any order.
#pragma once

#include <string>

namespace deweave {

enum class HostRequest { kNone, kHelp, kVersion };

struct CommandLine {
    HostRequest host_request = HostRequest::kNone;
    bool convert_interlaced = true;
    std::string input_name;
    std::string output_name;
    bool has_input = false;
    bool has_output = false;
    bool error = false;    // the usage line and exit status 1 follow the messages
    std::string messages;  // every applicable message, in order, for the standard error stream
};

CommandLine parse_command_line(int argc, const char* const* argv);

// "-n" and "/n" are options; on this system "/" also begins absolute paths, so an argument beginning with '/'
// is an option only when it holds no further '/' ("//x.gif" names x.gif in the root directory).
bool is_option(const char* argument);

}  // namespace deweave
