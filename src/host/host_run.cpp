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

struct Run {
    FrontEnd* front = nullptr;
    std::optional<ScriptPlayer> script;
    std::deque<uint16_t> typed;  // real keys, held back while the script plays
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

void input_pump(bool will_block) {
    Run& run = *current_run;
    run.front->service(run.typed);
    auto sleep = [&](int ms) { run.front->wait_for_input(ms); };
    if (run.script && run.script->pump(will_block, sleep)) return;
    while (!run.typed.empty() && pc::keyboard_push(run.typed.front())) run.typed.pop_front();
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
    if (will_block) run.front->wait_for_input(10);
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
    pc::set_idle_hook([] { current_run->front->service(current_run->typed); });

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
        status = exit.code;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty() && !options.snap_on_exit.empty()) take_snapshot(options.snap_on_exit);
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
