// Keys typed only when the program waits for one, as a person types after looking at the
// screen: the browser discards keys typed ahead, so a filled buffer would lose them. When
// the keys are used up and the program waits again, KeysUsedUp is thrown.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string_view>

#include "common/key_names.h"
#include "pc/keyboard.h"

struct KeysUsedUp {};

inline std::deque<uint16_t>& keys_to_type() {
    static std::deque<uint16_t> keys;
    return keys;
}

// Names in braces ({Enter}, {PgDn}, {Ctrl-End}, {Alt-P}) stand for those keys.
inline void type_when_asked(std::string_view text) {
    keys_to_type().clear();
    for (size_t i = 0; i < text.size(); ++i) {
        std::string_view name;
        uint16_t word = key_at(text, i, name);
        EXPECT_NE(word, 0) << name;
        keys_to_type().push_back(word);
    }
    // A key comes when the program waits for one, or after it has looked a few times
    // (a timed wait); a single look, as when type-ahead is discarded, finds none.
    pc::set_input_pump([looks = 0](bool will_block) mutable {
        if (!will_block && ++looks < 3) return;
        looks = 0;
        if (keys_to_type().empty()) {
            if (will_block) throw KeysUsedUp{};
            return;
        }
        pc::keyboard_push(keys_to_type().front());
        keys_to_type().pop_front();
    });
}

inline void stop_typing() {
    keys_to_type().clear();
    pc::set_input_pump(nullptr);
}
