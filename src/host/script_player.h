// Plays a key script into the PC's keyboard, one key at a time: a key is pushed only
// when the buffer is empty, so the next step is reached once the program has read the
// key before it. Steps are acted on at keyboard polls and reads (the input pump).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "host/key_script.h"

namespace host {

class ScriptPlayer {
  public:
    explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    // Run at every keyboard poll or read. Pushes a due key, takes due snapshots, and
    // with `will_block` and the virtual clock moves the clock to the end of a wait.
    // Returns false once the script is used up (and its last key has been read).
    // `sleep` is called (in milliseconds) when a real-clock wait must pass.
    bool pump(bool will_block, const std::function<void(int)>& sleep);

    bool used_up() const { return position_ >= steps_.size(); }

  private:
    std::vector<ScriptStep> steps_;
    size_t position_ = 0;
    bool waiting_ = false;
    uint64_t wait_until_ = 0;  // hundredths since boot
};

}  // namespace host
