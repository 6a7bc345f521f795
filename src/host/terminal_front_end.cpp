// The terminal front end: raw keyboard, the alternate screen, and a restore of the
// terminal on every way out (normal end, program exit, exceptions, fatal signals).
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/final_text.h"
#include "host/front_end.h"
#include "host/present_pacer.h"
#include "host/terminal_graphics.h"
#include "host/terminal_keys.h"
#include "host/terminal_painter.h"
#include "pc/display.h"

namespace host {
namespace {

using steady = std::chrono::steady_clock;

constexpr char enter_screen[] = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
constexpr char leave_screen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr int fatal_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the signal handlers need, kept where they can reach it without locks.
termios saved_termios;
volatile sig_atomic_t terminal_raw = 0;
volatile sig_atomic_t size_changed = 0;

void write_all(const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        size -= size_t(n);
    }
}

// Async-signal-safe: write and tcsetattr only.
void restore_terminal() {
    if (!terminal_raw) return;
    terminal_raw = 0;
    write_all(leave_screen, sizeof leave_screen - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
}

void on_fatal_signal(int number) {
    restore_terminal();
    signal(number, SIG_DFL);
    raise(number);
}

void on_size_change(int) { size_changed = 1; }

class TerminalFrontEnd final : public FrontEnd {
  public:
    TerminalFrontEnd() : painter_(terminal_colour_depth(std::getenv("COLORTERM"), std::getenv("TERM"))) {}
    ~TerminalFrontEnd() override { finish(); }

    bool start(const HostOptions& options, std::string& error) override {
        if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || tcgetattr(STDIN_FILENO, &saved_termios) != 0) {
            error = "--display=terminal needs a terminal on standard input and output";
            return false;
        }
        termios raw = saved_termios;
        raw.c_iflag &= ~tcflag_t(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
        raw.c_oflag &= ~tcflag_t(OPOST);
        raw.c_cflag |= CS8;
        // No ISIG: Ctrl-C, Ctrl-Z and Ctrl-\ are the PC's keys, not signals (Ctrl-C then
        // ends the run as DOS's break handler does).
        raw.c_lflag &= ~tcflag_t(ECHO | ICANON | IEXTEN | ISIG);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        struct sigaction action {};
        action.sa_handler = on_fatal_signal;
        sigemptyset(&action.sa_mask);
        for (int number : fatal_signals) sigaction(number, &action, nullptr);
        action.sa_handler = on_size_change;
        sigaction(SIGWINCH, &action, nullptr);
        std::atexit(restore_terminal);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
        terminal_raw = 1;
        write_all(enter_screen, sizeof enter_screen - 1);
        started_ = true;
        start_graphics(options.terminal_graphics);
        read_size();
        return true;
    }

    void service(std::deque<uint16_t>& keys) override {
        read_keys(keys, 0);
        present(false);
    }

    void wait_for_input(int milliseconds) override {
        present(false);
        pollfd input{STDIN_FILENO, POLLIN, 0};
        poll(&input, 1, milliseconds);
    }

    bool has_keyboard() const override { return true; }
    void beep() override { write_all("\a", 1); }

    void finish() override {
        if (!started_) return;
        started_ = false;
        present(true);
        // What the program left on a text screen stays readable after the alternate
        // screen is gone; a blank screen leaves the last message the program showed.
        pc::TextScreen screen;
        std::string text;
        if (pc::display_text_screen(screen)) text = final_text(screen);
        if (text.empty()) text = final_message_;
        // Kitty keeps pictures apart from the text: they go before the alternate screen does.
        std::string pictures_gone = protocol_ == TerminalGraphics::kitty ? graphics_.leave() : std::string();
        write_all(pictures_gone.data(), pictures_gone.size());
        restore_terminal();
        for (int number : fatal_signals) signal(number, SIG_DFL);
        signal(SIGWINCH, SIG_DFL);
        write_all(text.data(), text.size());
    }

    void set_final_message(const std::string& text) override { final_message_ = text; }

  private:
    void read_size() {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
            painter_.resize(size.ws_col, size.ws_row);
            // The cell's pixels, where the terminal tells them.
            if (size.ws_xpixel > 0 && size.ws_ypixel > 0) {
                cell_width_ = size.ws_xpixel / size.ws_col;
                cell_height_ = size.ws_ypixel / size.ws_row;
            }
            graphics_.resize(size.ws_col, size.ws_row, cell_width_, cell_height_);
        }
        size_changed = 0;
        last_generation_ = ~uint64_t{0};
    }

    // Asks the terminal which picture protocol it speaks, unless one is forced or the
    // Linux console (which speaks none and may print the query) is the terminal.
    void start_graphics(TerminalGraphics wanted) {
        const char* term = std::getenv("TERM");
        wanted_graphics_ = wanted;
        multiplexer_ = std::getenv("TMUX") ||
                       (term && (std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0));
        bool linux_console = term && std::strcmp(term, "linux") == 0;
        if (wanted != TerminalGraphics::blocks && !(wanted == TerminalGraphics::automatic && linux_console)) {
            std::string typed;
            answers_ = query_terminal(STDIN_FILENO, STDOUT_FILENO, 500, typed);
            pending_ += typed;
            pending_since_ = query_time_ = steady::now();
            awaiting_answers_ = !answers_.complete;
        }
        choose_graphics();
    }

    void choose_graphics() {
        protocol_ =
            choose_terminal_graphics(wanted_graphics_, answers_, std::getenv("TERM_PROGRAM"), multiplexer_);
        graphics_ = GraphicsPainter(protocol_);
        if (answers_.cell_width > 0) {
            cell_width_ = answers_.cell_width;
            cell_height_ = answers_.cell_height;
        }
    }

    // Answers that come after the time-out (a terminal slow to start) are still kept
    // out of the keys, where they would be typing, and can still bring pictures.
    void take_late_answers() {
        if (!awaiting_answers_) return;
        std::string other;
        take_terminal_answers(pending_, answers_, other);
        pending_.insert(0, other);
        if (answers_.complete || steady::now() - query_time_ > std::chrono::seconds(10)) {
            awaiting_answers_ = false;
            choose_graphics();
            read_size();
        }
    }

    void read_keys(std::deque<uint16_t>& keys, int timeout) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        while (poll(&input, 1, timeout) > 0 && (input.revents & POLLIN)) {
            char buffer[256];
            ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) break;
            pending_.append(buffer, size_t(n));
            pending_since_ = steady::now();
            timeout = 0;
        }
        take_late_answers();
        // A lone Esc (or a cut sequence) is decided once the terminal has been quiet a while.
        bool quiet = steady::now() - pending_since_ > std::chrono::milliseconds(40);
        while (!pending_.empty()) {
            uint16_t word = 0;
            size_t used = decode_terminal_key(pending_, !quiet, word);
            if (used == 0) break;
            pending_.erase(0, used);
            if (word) keys.push_back(word);
        }
    }

    void present(bool now) {
        if (!started_) return;
        if (size_changed) read_size();
        uint64_t generation = pc::display_generation();
        auto time = steady::now();
        if (generation == last_generation_) return;
        if (!now && !pacer_.due(time)) return;
        last_generation_ = generation;
        pc::TextScreen screen;
        std::string out;
        if (pc::display_text_screen(screen)) {
            out = graphics_.leave();
            if (!out.empty()) painter_.redraw_all();
            out += painter_.paint_text(screen);
        } else {
            pc::Frame frame;
            pc::display_render(frame);
            if (protocol_ == TerminalGraphics::blocks) {
                out = painter_.paint_graphics(frame);
            } else {
                out = graphics_.paint(frame);
                painter_.redraw_all();
            }
        }
        write_all(out.data(), out.size());
        pacer_.shown(time);
    }

    TerminalPainter painter_;
    TerminalGraphics protocol_ = TerminalGraphics::blocks;
    GraphicsPainter graphics_{TerminalGraphics::blocks};
    TerminalGraphics wanted_graphics_ = TerminalGraphics::automatic;
    TerminalAnswers answers_;
    bool multiplexer_ = false, awaiting_answers_ = false;
    steady::time_point query_time_{};
    // Pixels of a character cell: what the terminal reports, else a common size.
    int cell_width_ = 8, cell_height_ = 16;
    bool started_ = false;
    std::string pending_;
    steady::time_point pending_since_{};
    uint64_t last_generation_ = ~uint64_t{0};
    PresentPacer pacer_;
    std::string final_message_;
};

}  // namespace

std::unique_ptr<FrontEnd> make_terminal_front_end() { return std::make_unique<TerminalFrontEnd>(); }

}  // namespace host
