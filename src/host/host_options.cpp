/*
 * Reads the leading --name[=value] arguments into HostOptions and builds the --help text.
 * parse_host_options splits each argument at its first '=' and hands the name and value to
 * parse_option. parse_option checks the name against the known list, then whether it takes a
 * value, then the value itself, and each branch writes only that option's fields. The first
 * failure stops the scan with its message in `error`, and options already read stay set.
 */
#include "host/host_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace host {
namespace {

// Accepts only HH:MM:SS. sscanf must fill three numbers and find no fourth character, and the text
// must be 8 characters long. For 09:30:00 the result is ((9 * 60 + 30) * 60 + 0) * 100 = 3420000
// hundredths, while 9:30:00 has length 7 and is refused.
bool parse_time(const std::string& text, uint32_t& hundredths) {
    unsigned h = 0, m = 0, s = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%2u:%2u:%2u%c", &h, &m, &s, &tail) != 3) return false;
    if (h > 23 || m > 59 || s > 59 || text.size() != 8) return false;
    hundredths = ((h * 60 + m) * 60 + s) * 100;
    return true;
}

// The name is checked before the value, so an unknown name is reported as unknown whatever follows
// it. --help, --version and --square-pixels must come bare, and every other option needs a value.
bool parse_option(const std::string& name, const std::string& value, bool has_value, HostOptions& o,
                  std::string& error) {
    auto bad_value = [&](const char* choices) {
        error = "--" + name + "=" + value + ": " + choices;
        return false;
    };
    auto needs_value = [&]() {
        // For any other option, both a missing '=' and an empty value after it give this message.
        if (has_value && (!value.empty() || name == "keys")) return true;  // an empty script is no keys
        error = "--" + name + " needs a value (--" + name + "=...)";
        return false;
    };
    auto takes_no_value = [&]() {
        if (!has_value) return true;
        error = "--" + name + " takes no value";
        return false;
    };
    static const char* const known[] = {"help",
                                        "version",
                                        "square-pixels",
                                        "display",
                                        "adapter",
                                        "keys",
                                        "clock",
                                        "lpt1",
                                        "lpt2",
                                        "lpt3",
                                        "com1",
                                        "com2",
                                        "snap-on-exit",
                                        "scale",
                                        "xms",
                                        "far-heap",
                                        "terminal-graphics"};
    if (std::find(std::begin(known), std::end(known), name) == std::end(known)) {
        error = "--" + name + ": unknown host option (try --help)";
        return false;
    }
    if (name == "help" || name == "version") {
        if (!takes_no_value()) return false;
        (name == "help" ? o.help : o.version) = true;
        return true;
    }
    if (name == "square-pixels") {
        if (!takes_no_value()) return false;
        o.square_pixels = true;
        return true;
    }
    // Every name handled from here on takes a value, so the value is non-empty below except for
    // keys.
    if (!needs_value()) return false;
    if (name == "display") {
        if (value == "window")
            o.display = Display::window;
        else if (value == "terminal")
            o.display = Display::terminal;
        else if (value == "none")
            o.display = Display::none;
        else
            return bad_value("should be window, terminal or none");
        return true;
    }
    if (name == "adapter") {
        // Each word maps to one adapter and only an exact match counts, so any other spelling or
        // case is refused.
        static const std::pair<const char*, pc::Adapter> adapters[] = {
            {"vga", pc::Adapter::vga}, {"ega", pc::Adapter::ega},   {"ega-mono", pc::Adapter::ega_mono},
            {"cga", pc::Adapter::cga}, {"mcga", pc::Adapter::mcga}, {"herc", pc::Adapter::herc},
            {"att", pc::Adapter::att}, {"none", pc::Adapter::none}};
        for (auto& [word, adapter] : adapters) {
            if (value == word) {
                o.adapter = adapter;
                return true;
            }
        }
        return bad_value("should be vga, ega, ega-mono, cga, mcga, herc, att or none");
    }
    if (name == "terminal-graphics") {
        if (!parse_terminal_graphics(value, o.terminal_graphics))
            return bad_value("should be auto, kitty, sixel, iterm or blocks");
        return true;
    }
    if (name == "keys") {
        if (!parse_key_script(value, o.keys, error)) return false;
        o.keys_given = true;
        return true;
    }
    if (name == "clock") {
        // With no '@' the kind is the whole value. real takes no time, so real@... is refused.
        // virtual without a time leaves clock_start_hundredths at what it held, which by default
        // is 12 * 360000, noon.
        std::string kind = value.substr(0, value.find('@'));
        bool has_time = value.find('@') != std::string::npos;
        if (kind == "real" && !has_time) {
            o.virtual_clock = false;
        } else if (kind == "virtual") {
            o.virtual_clock = true;
            if (has_time && !parse_time(value.substr(value.find('@') + 1), o.clock_start_hundredths))
                return bad_value("the start time should be HH:MM:SS, for example virtual@09:30:00");
        } else {
            return bad_value("should be real, virtual or virtual@HH:MM:SS");
        }
        // Set only on success, so a refused --clock leaves the clock following the display.
        o.clock_given = true;
        return true;
    }
    // port_names and port_sinks share the index: lpt1 to lpt3 are 0 to 2, and com1 and com2 are 3
    // and 4. Any non-empty value other than a lone '|' is stored exactly as written.
    for (int i = 0; i < 5; ++i) {
        if (name == port_names[i]) {
            if (value == "|") return bad_value("a pipe needs a command after the |");
            o.port_sinks[i] = value;
            return true;
        }
    }
    if (name == "snap-on-exit") {
        o.snap_on_exit = value;
        return true;
    }
    // strtol must consume the whole value, so end must reach the terminator, and a leading sign is
    // refused even though strtol would take one. value[0] can be read because needs_value already
    // refused an empty value. A number too large for long comes back clamped and then fails the
    // range test.
    auto whole_number = [&](long low, long high, long& n) {
        char* end = nullptr;
        n = std::strtol(value.c_str(), &end, 10);
        return *end == 0 && value[0] != '-' && value[0] != '+' && n >= low && n <= high;
    };
    long n = 0;
    if (name == "scale") {
        if (!whole_number(1, 16, n)) return bad_value("should be a whole number from 1 to 16");
        o.scale = static_cast<int>(n);
        return true;
    }
    if (name == "xms") {
        // The XMS interface counts kilobytes in 16 bits.
        if (!whole_number(0, 65535, n)) return bad_value("should be kilobytes from 0 (no driver) to 65535");
        o.xms_kilobytes = uint32_t(n);
        return true;
    }
    if (name == "far-heap") {
        if (!whole_number(0, 640, n)) return bad_value("should be kilobytes from 0 to 640");
        o.far_heap_kilobytes = uint32_t(n);
        return true;
    }
    return false;  // not reached: every known name is handled above
}

}  // namespace

// Scans from argv[1] while arguments begin with "--". A bare "--" ends the options and is skipped
// by the ++i before the break, because the loop's own increment does not run then. For prog
// --scale=2 -- x, first_program_argument is 3; for prog --scale=2 x it is 2.
bool parse_host_options(int argc, char** argv, HostOptions& options, std::string& error) {
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        std::string word = argv[i] + 2;
        if (word.empty()) {
            ++i;
            break;
        }
        // The split is at the first '=', so --keys=a=b gives the value "a=b". --keys= has a value
        // that is empty, while --keys has none.
        size_t eq = word.find('=');
        bool has_value = eq != std::string::npos;
        std::string name = word.substr(0, eq);
        std::string value = has_value ? word.substr(eq + 1) : std::string();
        if (!parse_option(name, value, has_value, options, error)) return false;
    }
    options.first_program_argument = i;
    return true;
}

// The usage line and the printing examples repeat `program`; the rest is fixed text.
std::string host_options_help(const char* program) {
    std::string p = program;
    return "Usage: " + p + " [HOST OPTIONS] [--] [" + p +
           " options and file names]\n"
           "\n"
           "Host options (they come first and begin with --):\n"
           "  --display=window|terminal|none   front end (default: window on a graphical\n"
           "                                   desktop, else terminal, else none)\n"
           "  --adapter=vga|ega|ega-mono|cga|mcga|herc|att|none\n"
           "                                   display adapter fitted (default vga)\n"
           "  --keys=SCRIPT                    keys typed before the real keyboard: characters,\n"
           "                                   {Enter} {Esc} {F1} {Ctrl-Home} {Alt-P} {Shift-F1},\n"
           "                                   {wait N} (tenths), {snap NAME}, {{} and {}}\n"
           "  --clock=real|virtual[@HH:MM:SS]  clock (default virtual with --display=none)\n"
           "  --lpt1=SINK ... --lpt3=SINK, --com1=SINK, --com2=SINK\n"
           "                                   where a port's bytes go: a file, |command, or\n"
           "                                   pages:[PRINTER,PAPER:]NAME, a printer drawing\n"
           "                                   NAME-1.png ... and NAME.pdf (PRINTER: auto, epson-fx,\n"
           "                                   epson-lq, ibm, ibm-x24, okidata, laserjet, thinkjet,\n"
           "                                   postscript; PAPER: letter, a4); a port without one\n"
           "                                   has no printer attached\n"
           "  --snap-on-exit=NAME              write NAME.png (and NAME.txt) when the program ends\n"
           "  --terminal-graphics=auto|kitty|sixel|iterm|blocks\n"
           "                                   terminal: how graphics screens are drawn (default\n"
           "                                   auto: asks the terminal, half blocks when it speaks\n"
           "                                   none of the picture protocols)\n"
           "  --square-pixels                  window: show pixels square, not the monitor's aspect\n"
           "  --scale=N                        window: whole-number scale of the picture\n"
           "  --xms=KB                         extended memory behind the XMS driver, 0 for no\n"
           "                                   driver (default 4096)\n"
           "  --far-heap=KB                    conventional memory left for the program's far\n"
           "                                   heap, 0 to 640 (default 400)\n"
           "  --help, --version\n"
           "\n"
           "Keys: Ctrl-C and Ctrl-Break (Ctrl-Pause in the window) end the run at once, with\n"
           "the program's open files closed; Ctrl-Z and Ctrl-\\ are keys of the program.\n"
           "\n"
           "Printing: -pd names the print device (LPT1-3, COM1-2, or a print file):\n"
           "  " + p + " --lpt1=page.prn -pdLPT1 PIC.GIF            the printer's bytes into a file\n"
           "  " + p + " --lpt1='|lp -o raw' -pdLPT1 PIC.GIF        into a command\n"
           "  " + p + " --lpt1='|ps2pdf - pic.pdf' -p14 -pdLPT1 PIC.GIF   PostScript to PDF (Ghostscript)\n"
           "  " + p + " -p14 -pdPIC.PS PIC.GIF                      a print file, then: ps2pdf PIC.PS\n"
           "In the viewer p prints the picture, alt-S the screen, Esc stops a print.\n"
           "\n"
           "Exit status: the program's own; 2 for a bad host option; 124 when the key script\n"
           "is used up and the program waits for a key with no other keyboard; 130 after\n"
           "Ctrl-C or Ctrl-Break.\n";
}

}  // namespace host
