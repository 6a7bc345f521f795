#include "host/host_run.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/final_text.h"
#include "host/front_end.h"
#include "host/host_options.h"
#include "host/port_sink_files.h"
#include "host/script_player.h"
#include "host/shipped_files.h"
#include "host/snapshot.h"
#include "pc/clock.h"
#include "pc/display.h"
#include "pc/dos_host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace host {
namespace {

// With nobody to type and the script used up, a program that only polls the keyboard
// (a viewer waiting with the clock) would run for ever; after ten minutes of clock
// time without a key it is treated as waiting for one.
constexpr uint64_t idle_poll_limit = 10 * 60 * 100;

// Exit status when the key script is used up and no other keyboard exists.
constexpr int script_used_up_status = 124;

// Typed keys the host holds for the program at most: what the BIOS buffer holds. Keys
// beyond are dropped, as the BIOS dropped them when its buffer was full.
constexpr size_t typed_limit = 15;

struct Run {
    FrontEnd* front = nullptr;
    std::optional<ScriptPlayer> script;
    std::deque<uint16_t> typed;    // real keys, held back while the script plays
    bool looked_since_key = true;  // the program found no key since the last one handed over
    // The text screen the program last paused on (a message), and the one it last waited
    // for a key on (answered by that key, so no message even if a pause shows it again).
    std::string message;
    std::string answered;
    bool script_ran_out = false;
    bool idle_marked = false;
    uint64_t idle_since = 0;
};

Run* current_run = nullptr;

void beep_on_front_end() {
    if (current_run && current_run->front) current_run->front->beep();
}

void end_for_script() {
    current_run->script_ran_out = true;
    throw pc::ProgramExit{script_used_up_status};
}

// Exit status of a run ended by Ctrl-C or Ctrl-Break, as a shell reports an interrupt.
constexpr int break_status = 130;

void gather_typed_keys(Run& run) {
    run.front->service(run.typed);
    for (uint16_t word : run.typed)
        if (pc::is_break_key(word)) pc::dos_break();
    if (run.typed.size() > typed_limit) run.typed.resize(typed_limit);
}

// A typed key reaches the BIOS buffer only once the program has taken the one before and
// has since looked for a key and found none, as keys typed one after another by a person
// would: a terminal or window hands over a burst at once, and a program that empties the
// buffer before it waits for a key (the browser) would otherwise lose all but one.
void hand_over_typed_key(Run& run, bool will_block) {
    if (!pc::keyboard_empty()) return;
    if (run.typed.empty() || !(run.looked_since_key || will_block)) {
        run.looked_since_key = true;
        return;
    }
    pc::keyboard_push(run.typed.front());
    run.typed.pop_front();
    run.looked_since_key = false;
}

// The text screen as final_text gives it; empty in graphics modes.
std::string screen_text() {
    pc::TextScreen screen;
    return pc::display_text_screen(screen) ? final_text(screen) : std::string();
}

void input_pump(bool will_block) {
    Run& run = *current_run;
    gather_typed_keys(run);
    auto sleep = [&](int ms) { run.front->wait_for_input(ms); };
    if (run.script && run.script->pump(will_block, sleep)) return;
    hand_over_typed_key(run, will_block);
    if (!pc::keyboard_empty()) {
        run.idle_marked = false;
        return;
    }
    if (!run.front->has_keyboard()) {
        if (will_block) end_for_script();
        uint64_t now = pc::clock_elapsed();
        if (!run.idle_marked) {
            run.idle_marked = true;
            run.idle_since = now;
        } else if (now - run.idle_since >= idle_poll_limit) {
            end_for_script();
        }
        return;
    }
    if (will_block) {
        run.message.clear();
        run.answered = screen_text();
        run.front->wait_for_input(10);
    }
}

// A new text screen the program shows while it pauses on the clock is a message ("Cannot
// find file"); it is kept, so that the terminal can leave it behind when the program
// clears the screen after the pause and ends.
void note_message(Run& run) {
    std::string text = screen_text();
    if (!text.empty() && text != run.answered) run.message = std::move(text);
}

// A program argument that names a host file (an existing entry, or a path with '/') is
// given to the program as DOS would name it; options and bare patterns stay as typed.
std::string program_argument(const char* argument) {
    std::string text = argument;
    if (text.empty() || text[0] == '-') return text;
    std::error_code ignored;
    if (text.find('/') == std::string::npos && !std::filesystem::exists(text, ignored)) return text;
    std::string dos = pc::dos_name_for_host_path(text);
    return dos.empty() ? text : dos;
}

Display choose_display(Display asked) {
    if (asked != Display::automatic) return asked;
    if (window_available()) return Display::window;
    if (isatty(STDOUT_FILENO) && isatty(STDIN_FILENO)) return Display::terminal;
    return Display::none;
}

}  // namespace

int run_on_host(int argc, char** argv, ProgramEntry entry, const char* program_name, const char* program_help,
                const char* const* shipped_files) {
    HostOptions options;
    std::string error;
    if (!parse_host_options(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\n", program_name, error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(host_options_help(program_name).c_str(), stdout);
        if (program_help) std::fputs(program_help, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", program_name, LUMORA_VERSION);
        return 0;
    }
    options.display = choose_display(options.display);
    if (!options.clock_given) options.virtual_clock = options.display == Display::none;

    std::unique_ptr<FrontEnd> front = options.display == Display::window     ? make_window_front_end()
                                      : options.display == Display::terminal ? make_terminal_front_end()
                                                                             : make_none_front_end();

    pc::MachineConfig config;
    config.adapter = options.adapter;
    config.virtual_clock = options.virtual_clock;
    config.clock_start_hundredths = options.clock_start_hundredths;
    config.xms_kilobytes = options.xms_kilobytes;
    config.far_heap_bytes = options.far_heap_kilobytes * 1024;
    pc::boot(config);
    if (shipped_files) install_shipped_files(shipped_files);
    if (!open_port_sinks(options, error)) {
        close_port_sinks();
        std::fprintf(stderr, "%s: %s\n", program_name, error.c_str());
        return 2;
    }

    if (!front->start(options, error)) {
        close_port_sinks();
        std::fprintf(stderr, "%s: %s\n", program_name, error.c_str());
        return 2;
    }
    Run run;
    run.front = front.get();
    if (options.keys_given) run.script.emplace(options.keys);
    current_run = &run;
    pc::set_input_pump(input_pump);
    pc::set_beep_sink(beep_on_front_end);
    // Messages shown before a pause on the clock reach the screen during the pause.
    pc::set_idle_hook([] {
        gather_typed_keys(*current_run);
        note_message(*current_run);
    });

    std::vector<std::string> dos_args;
    for (int i = options.first_program_argument; i < argc; ++i) dos_args.push_back(program_argument(argv[i]));
    std::vector<char*> program_args{argv[0]};
    for (std::string& argument : dos_args) program_args.push_back(argument.data());
    program_args.push_back(nullptr);

    int status = 0;
    std::string failure;
    try {
        status = entry(static_cast<int>(program_args.size() - 1), program_args.data());
    } catch (const pc::ProgramExit& exit) {
        status = exit.by_break ? break_status : exit.code;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    pc::dos_end_program();
    if (failure.empty() && !options.snap_on_exit.empty()) take_snapshot(options.snap_on_exit);
    front->set_final_message(run.message);
    front->finish();
    close_port_sinks();
    pc::set_input_pump(nullptr);
    pc::set_beep_sink(nullptr);
    pc::set_idle_hook(nullptr);
    current_run = nullptr;
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: internal error: %s\n", program_name, failure.c_str());
        return 70;
    }
    if (run.script_ran_out) std::fputs("key script used up\n", stderr);
    return status & 0xFF;
}

}  // namespace host
