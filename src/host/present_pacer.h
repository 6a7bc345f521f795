// When a front end may show the screen again: at most about 60 times a second, and with
// at least nine times the last showing's cost in between, so that showing a picture as it
// is drawn takes no more than a tenth of the program's time (a software renderer or a
// slow terminal can take several milliseconds a frame).
#pragma once
#include <algorithm>
#include <chrono>

namespace host {

class PresentPacer {
  public:
    using clock = std::chrono::steady_clock;

    bool due(clock::time_point now) const { return now >= next_; }
    // A showing that began at `started` has just ended.
    void shown(clock::time_point started) {
        auto finished = clock::now();
        next_ = finished + std::max<clock::duration>(std::chrono::milliseconds(16), 9 * (finished - started));
    }

  private:
    clock::time_point next_{};
};

}  // namespace host
