// A front end shows the PC's screen and turns a person's keys into PC key words.
// The run calls it from inside the keyboard pump, so it works in the program's thread.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "host/host_options.h"

namespace host {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Opens the screen. False with a message when it cannot.
    virtual bool start(const HostOptions& options, std::string& error) = 0;
    // Presents the screen when it changed and at most about 60 times a second, and adds
    // the keys typed since the last call to `keys`. May end the run (window closed) by
    // throwing pc::ProgramExit.
    virtual void service(std::deque<uint16_t>& keys) = 0;
    // Sleeps until input arrives or `milliseconds` pass.
    virtual void wait_for_input(int milliseconds) = 0;
    // False when no person can type (the none front end).
    virtual bool has_keyboard() const = 0;
    virtual void beep() = 0;
    // Shows the final screen and gives the terminal or desktop back. Safe to call twice.
    virtual void finish() = 0;
    // Lines for finish() to leave behind when the final screen is blank (a terminal only).
    virtual void set_final_message(const std::string&) {}
};

std::unique_ptr<FrontEnd> make_none_front_end();
std::unique_ptr<FrontEnd> make_terminal_front_end();
std::unique_ptr<FrontEnd> make_window_front_end();
// True when a window can be opened (a graphical display is set and SDL video starts).
bool window_available();

}  // namespace host
