/*
 * Tests parse_key_script, which turns a key script into ScriptSteps. Each key becomes the BIOS key
 * word a program would read, {wait N} becomes N tenths, and {snap name} becomes a file name. Names
 * in braces ignore case and take Ctrl-, Alt- and Shift- in front. UTF-8 text is typed through its
 * CP437 code. A script that no keyboard could type fails with an error naming the problem.
 */
#include "host/key_script.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

using Kind = ScriptStep::Kind;

// Expected steps have the fields their kind does not use left at zero or empty, and same()
// compares those fields too.
ScriptStep key(uint16_t word) { return {Kind::key, word, 0, {}}; }
ScriptStep wait(uint32_t tenths) { return {Kind::wait, 0, tenths, {}}; }
ScriptStep snap(const char* name) { return {Kind::snap, 0, 0, name}; }

// All four fields must match, so a key step with a stray tenths value or name counts as different.
bool same(const std::vector<ScriptStep>& a, const std::vector<ScriptStep>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].word != b[i].word || a[i].tenths != b[i].tenths ||
            a[i].name != b[i].name)
            return false;
    return true;
}

struct ScriptCase {
    const char* script;
    std::vector<ScriptStep> steps;
};

TEST(KeyScript, ReadsKeysNamesWaitsAndSnaps) {
    // {{} and {}} type the braces themselves, a line feed types Enter, and the spaces around a
    // wait count or a snap name are dropped while spaces inside the name stay.
    const ScriptCase cases[] = {
        {"aA1!", {key(0x1E61), key(0x1E41), key(0x0231), key(0x0221)}},
        {" ;:", {key(0x3920), key(0x273B), key(0x273A)}},
        {"{Enter}{Esc}{Tab}{Bksp}", {key(0x1C0D), key(0x011B), key(0x0F09), key(0x0E08)}},
        {"{enter}{ESC}", {key(0x1C0D), key(0x011B)}},
        {"{Up}{Down}{Left}{Right}", {key(0x4800), key(0x5000), key(0x4B00), key(0x4D00)}},
        {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
         {key(0x4700), key(0x4F00), key(0x4900), key(0x5100), key(0x5200), key(0x5300)}},
        {"{F1}{F10}{F11}{F12}", {key(0x3B00), key(0x4400), key(0x8500), key(0x8600)}},
        {"{Ctrl-Home}{Alt-P}{Shift-F1}{Ctrl-A}", {key(0x7700), key(0x1900), key(0x5400), key(0x1E01)}},
        {"{Ctrl-a}{alt-x}{Shift-Tab}", {key(0x1E01), key(0x2D00), key(0x0F00)}},
        {"{Ctrl-Alt-Del}", {key(0xA300)}},  // Alt wins, as in the BIOS
        {"{Alt--}{Ctrl--}", {key(0x8200), key(0x0C1F)}},
        {"{Ctrl-C}", {key(0x2E03)}},
        {"{wait 5}{snap p}{Esc}", {wait(5), snap("p"), key(0x011B)}},
        {"{wait  12 }{snap  out/pic 1 }", {wait(12), snap("out/pic 1")}},
        {"{{}{}}", {key(0x1A7B), key(0x1B7D)}},
        {"x\ny", {key(0x2D78), key(0x1C0D), key(0x1579)}},
        {"\xc3\xa9", {key(0x0082)}},  // é is CP437 82h, typed as Alt + keypad digits
        {"", {}},
    };
    // A fresh vector for each script, and a parse that fails stops the test with its error.
    for (const ScriptCase& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        // The script is printed with the error, so a failure shows which case broke.
        ASSERT_TRUE(parse_key_script(c.script, steps, error)) << c.script << ": " << error;
        EXPECT_TRUE(same(steps, c.steps)) << c.script;
    }
}

TEST(KeyScript, RefusesWhatNoKeyboardTypes) {
    const struct {
        const char* script;
        const char* message_part;
    } cases[] = {
        {"{Foo}", "unknown key {Foo}"},
        {"ab{Enter", "'{' without '}'"},
        {"a}b", "'}' without '{'"},
        {"{Ctrl-=}", "no code for {Ctrl-=}"},
        {"{Ctrl-}", "unknown key {Ctrl-}"},
        {"{wait}", "unknown key {wait}"},
        {"{wait x}", "tenths"},
        {"{wait 99999999999}", "tenths"},
        {"{snap }", "needs a file name"},
        {"\x01", "control character"},
        {"\xe2\x82\xac", "no PC key types"},  // the euro sign is not in CP437
        {"{}", "unknown key {}"},
    };
    // Only part of each message is looked for, with find, so the text around it may change.
    for (const auto& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        // The {wait x} and {wait 99999999999} cases only need the message to mention tenths.
        EXPECT_FALSE(parse_key_script(c.script, steps, error)) << c.script;
        EXPECT_NE(error.find(c.message_part), std::string::npos) << c.script << " gave: " << error;
    }
}

}  // namespace
}  // namespace host
