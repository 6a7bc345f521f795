/*
 * Handles at most one waiting key per call. The key goes into key_queue, then its programmed
 * action is looked up, so a queued key is still acted on by the viewer loop even when the check
 * ends early.
 */
#include "viewer/pipeline_keys.h"

#include <cstdint>
#include <cstring>

#include "settings/programmable_keys.h"
#include "support/dos_services.h"
#include "support/key_codes.h"
#include "viewer/row_interface.h"

namespace {

constexpr uint8_t alt_h = key::alt_a + 5;  // Alt-A, S, D, F, G, H

// Keys that end the picture or draw it anew: decoding on would be wasted.
constexpr uint8_t abort_keys[] = {key::esc,
                                  '+',
                                  '-',
                                  'a',
                                  key::backspace,
                                  key::pgup,
                                  key::pgdn,
                                  key::del,
                                  key::ctrl_home,
                                  key::ctrl_end,
                                  key::ctrl_pgup,
                                  key::ctrl_pgdn,
                                  alt_h};

bool is_abort_key(uint8_t k) {
    for (uint8_t a : abort_keys)
        if (a == k) return true;
    return false;
}

}  // namespace

bool poll_decode_keys() {
    // With no key waiting, true lets the caller go on to the print progress bar.
    if (!key_waiting()) return true;
    uint8_t k = read_raw_key();
    const size_t length = std::strlen(reinterpret_cast<const char*>(key_queue));
    // The queue holds 10 keys plus its NUL in 11 bytes. When it is full the key is dropped from
    // the queue, but it can still stop the decode below.
    if (length < key_queue_capacity) {
        key_queue[length] = k;
        key_queue[length + 1] = 0;
    }
    const uint16_t action = programmed_action(k);
    // False means the caller skips the progress bar.
    if (action != 0 && action != key_action_translate) return false;
    if (action == key_action_translate) k = translate_programmed_key(k);
    if (is_abort_key(k)) {
        stop_requested = 1;
        // This clears the Esc just queued as well.
        if (k == key::esc) key_queue[0] = 0;
    }
    return true;
}
