// -kp definitions and the lookups the viewer, the row pipeline and the slideshow make.
#include "settings/programmable_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "common/machine_fixture.h"
#include "settings/options.h"
#include "video/bios_services.h"

namespace {

class ProgrammableKeyTest : public MachineTest {
  protected:
    // Applies the word on a cleared screen; returns what was written ("" when taken).
    std::string define(const char* word) {
        // Mode 3 is set before each word so that row 0 holds only what apply_option prints for
        // this word. A message left over from an earlier case would otherwise be read back as this
        // word's result.
        set_video_mode(3);
        uint16_t error = 0, quit = 0;
        apply_option(word, error, quit);
        // The error flag must be 1 exactly when a message was printed and 0 when the word was
        // taken. The quit flag is not checked.
        EXPECT_EQ(error, screen_row(0).empty() ? 0 : 1) << word;
        return screen_row(0);
    }
};

// Holds one -kp word and its expected outcome. The key is looked up after the word is applied, and
// action and text are what programmed_action and programmed_text then report. Stored text is
// upper-cased and cut to nine characters, so "abcdefghijkl" keeps "ABCDEFGHI".
struct DefineCase {
    const char* word;
    const char* message;
    uint8_t key;  // looked up afterwards
    uint16_t action;
    const char* text;
};

TEST_F(ProgrammableKeyTest, DefinitionsAndTheirRefusals) {
    // A word refused before its key parses is checked against key 0. Key 0 marks a free entry and
    // reads back action 0 and empty text. A word refused at its action leaves key 65 unprogrammed.
    const DefineCase cases[] = {
        {"-kp65,5,intro", "", 65, 5, "INTRO"},
        {"-KP65,1", "", 65, 1, ""},  // no second comma: no text
        {"-kp65,1,abcdefghijkl", "", 65, 1, "ABCDEFGHI"},
        {"-kp255,3,", "", 255, 3, ""},
        {"-kp66,65535,x", "", 66, 65535, "X"},
        {"-kp187,4,43", "", 187, 4, "43"},
        {"-kp 67 , 2 ,a b", "", 67, 2, "A B"},  // blanks are dropped before the numbers only
        {"-kp0,1", "-kp0,1: invalid key", 0, 0, ""},
        {"-kp256,1", "-kp256,1: invalid key", 0, 0, ""},
        {"-kpx,1", "-kpx,1: invalid key", 0, 0, ""},
        {"-kp", "-kp: invalid key", 0, 0, ""},
        {"-kp65", "-kp65: invalid action", 65, 0, ""},
        {"-kp65,", "-kp65,: invalid action", 65, 0, ""},
        {"-kp65,x", "-kp65,x: invalid action", 65, 0, ""},
        {"-kp65,x,2", "-kp65,x,2: invalid action", 65, 0, ""},
        {"-kp65,65536", "-kp65,65536: invalid action", 65, 0, ""},
        {"-kp65,0", "", 65, 0, ""},  // removing a key that is not programmed
    };
    for (const DefineCase& c : cases) {
        // Settings are reset for every case so that no definition from an earlier case shows up in
        // the later lookups.
        reset_settings();
        EXPECT_EQ(define(c.word), c.message) << c.word;
        EXPECT_EQ(programmed_action(c.key), c.action) << c.word;
        EXPECT_STREQ(programmed_text(c.key), c.text) << c.word;
    }
}

// Keys 1 to 10 fill all ten entries in order, so key 11 is refused. Redefining key 7 reuses its
// own entry, and find_programmable_key(0) then finds no free entry.
TEST_F(ProgrammableKeyTest, TenKeysAtMostAndARedefinitionReplaces) {
    for (int key = 1; key <= 10; ++key) EXPECT_EQ(define(("-kp" + std::to_string(key) + ",1,k").c_str()), "");
    EXPECT_EQ(define("-kp11,1"), "-kp11,1: all programmable keys used up");
    EXPECT_EQ(programmed_action(11), 0);
    EXPECT_EQ(define("-kp7,3,seven"), "");
    EXPECT_EQ(programmed_action(7), 3);
    EXPECT_STREQ(programmed_text(7), "SEVEN");
    EXPECT_EQ(find_programmable_key(0), 10) << "no free entry";

    // Action 0 removes key 4 and frees entry 3, since keys 1 to 10 went into entries 0 to 9. Key
    // 11 then fits and lands in that entry.
    EXPECT_EQ(define("-kp4,0"), "");
    EXPECT_EQ(programmed_action(4), 0);
    EXPECT_EQ(find_programmable_key(0), 3) << "the removed key's entry is free again";
    EXPECT_EQ(define("-kp11,2,eleven"), "");
    EXPECT_EQ(find_programmable_key(11), 3);
}

// Kind 4 translates a key to the low byte of its text's number: 187 gives 43, and 189 gives 300 &
// FFh = 44. Text that is not a number ("plus") leaves 188 unchanged. Kind 5 keys, unprogrammed
// keys and the result 43 come back as they are, so translations are never chained.
TEST_F(ProgrammableKeyTest, LookupsOfFreeAndTranslatingKeys) {
    EXPECT_EQ(programmed_action(0), 0) << "free entries hold key code 0";
    EXPECT_STREQ(programmed_text(0), "");
    define("-kp187,4,43");
    define("-kp188,4,plus");  // not a number: handed to the caller as kind 4
    define("-kp189,4,300");   // the low byte of the number
    define("-kp65,5,intro");
    EXPECT_EQ(translate_programmed_key(187), 43);
    EXPECT_EQ(translate_programmed_key(43), 43) << "translated once, not again";
    EXPECT_EQ(translate_programmed_key(188), 188);
    EXPECT_EQ(programmed_action(188), 4);
    EXPECT_EQ(translate_programmed_key(189), 300 & 0xFF);
    EXPECT_EQ(translate_programmed_key(65), 65);
    EXPECT_EQ(translate_programmed_key(66), 66);
    EXPECT_EQ(find_programmable_key(66), programmable_key_count);
}

}  // namespace
