/*
 * Moves through the script at each keyboard poll or read, acting on snapshot steps at once, on
 * wait steps against the PC clock, and on one key per call. Nothing happens while the last key
 * pushed is still unread.
 */
#include "host/script_player.h"

#include <algorithm>

#include "host/snapshot.h"
#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace host {

bool ScriptPlayer::pump(bool will_block, const std::function<void(int)>& sleep) {
    // The key pushed last is still waiting to be read: nothing new happens yet.
    if (!pc::keyboard_empty()) return true;
    while (position_ < steps_.size()) {
        const ScriptStep& step = steps_[position_];
        switch (step.kind) {
            case ScriptStep::Kind::wait: {
                uint64_t now = pc::clock_elapsed();
                if (!waiting_) {
                    waiting_ = true;
                    // The clock counts hundredths, so 15 tenths gives a deadline 150 hundredths
                    // away.
                    wait_until_ = now + uint64_t{step.tenths} * 10;
                }
                if (now >= wait_until_) {
                    waiting_ = false;
                    ++position_;
                    continue;
                }
                if (!will_block) return true;
                // A virtual clock jumps straight to the deadline, so the wait costs no real time.
                if (pc::clock_is_virtual()) {
                    pc::clock_advance_to(wait_until_);
                    continue;
                }
                // Hundredths left times 10 gives milliseconds, capped at 10. With 3 hundredths
                // left it sleeps 10 ms and retries on the next pump.
                sleep(static_cast<int>(std::min<uint64_t>((wait_until_ - now) * 10, 10)));
                return true;
            }
            case ScriptStep::Kind::snap:
                take_snapshot(step.name);
                ++position_;
                continue;
            case ScriptStep::Kind::key:
                if (pc::is_break_key(step.word)) pc::dos_break();
                pc::keyboard_push(step.word);
                ++position_;
                // Returns after one key, so the next step waits until the program has read it.
                return true;
        }
    }
    return false;
}

}  // namespace host
