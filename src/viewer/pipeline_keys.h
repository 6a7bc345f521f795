// The keyboard check made after every decoded row, so that a long decode can be cut short.
#pragma once

// Reads one waiting key into key_queue and sets stop_requested for the keys that end or
// replace the picture (Esc also empties the queue). False when the key is programmed
// with an action of its own: the check ends there.
bool poll_decode_keys();
