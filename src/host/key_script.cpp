/*
 * Turns the --keys text into a list of script steps in one pass over the text. Plain characters
 * become key words, CR and LF become Enter, and non-ASCII UTF-8 becomes its CP437 code. Each brace
 * group goes to parse_braced, which tries wait, then snap, then a key name split by
 * split_key_name. The first failure stops the parse with a message quoting the offending part, and
 * the steps parsed up to then stay in the vector.
 */
#include "host/key_script.h"

#include <cctype>

#include "host/cp437.h"
#include "host/key_words.h"

namespace host {
namespace {

// Longest pause a script may ask for: one day.
constexpr uint32_t max_wait_tenths = 24u * 60 * 60 * 10;

// The test is case-blind, but only s is lowered, so `word` must be lowercase. A string exactly as
// long as the word counts as a match.
bool starts_with_word(const std::string& s, const char* word) {
    size_t n = std::char_traits<char>::length(word);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return true;
}

// Strips spaces and tabs only, at both ends; an all-blank string gives an empty one.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// `inner` is the text between the braces. "wait" needs a blank after it, so {wait} alone falls
// through to the key lookup. "snap" may stand alone, but then it fails for its empty name.
bool parse_braced(const std::string& inner, ScriptStep& step, std::string& error) {
    std::string shown = "{" + inner + "}";
    if (starts_with_word(inner, "wait") && inner.size() > 4 &&
        std::isspace(static_cast<unsigned char>(inner[4]))) {
        std::string number = trim(inner.substr(4));
        uint64_t value = 0;
        if (number.empty()) {
            error = "key script: " + shown + " needs a number of tenths of a second";
            return false;
        }
        // A blank inside the number also fails here. The value is checked after each digit, so it
        // never passes max_wait_tenths and cannot overflow: "900000" stops at its sixth digit,
        // since 900000 > 864000.
        for (char c : number) {
            if (!std::isdigit(static_cast<unsigned char>(c)) ||
                (value = value * 10 + (c - '0')) > max_wait_tenths) {
                error = "key script: " + shown + " needs a number of tenths from 0 to " +
                        std::to_string(max_wait_tenths);
                return false;
            }
        }
        step.kind = ScriptStep::Kind::wait;
        step.tenths = static_cast<uint32_t>(value);
        return true;
    }
    if (starts_with_word(inner, "snap") &&
        (inner.size() == 4 || std::isspace(static_cast<unsigned char>(inner[4])))) {
        step.kind = ScriptStep::Kind::snap;
        step.name = trim(inner.substr(4));
        if (step.name.empty()) {
            error = "key script: " + shown + " needs a file name";
            return false;
        }
        return true;
    }
    // Anything else is a key name. When the key exists without its modifiers but not with them,
    // the error says the PC keyboard has no code for it, instead of calling the key unknown.
    const NamedKey named = split_key_name(inner);
    step.kind = ScriptStep::Kind::key;
    if (key_word(named.key, named.modifiers, step.word)) return true;
    uint16_t plain = 0;
    if (named.modifiers != mod_none && key_word(named.key, mod_none, plain))
        error = "key script: a PC keyboard gives no code for " + shown;
    else
        error = "key script: unknown key " + shown;
    return false;
}

}  // namespace

bool parse_key_script(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    size_t i = 0;
    while (i < text.size()) {
        ScriptStep step;
        char c = text[i];
        // These are checked before the general brace so that { and } can be typed; text[i + 1] is
        // the brace character itself.
        if (text.compare(i, 3, "{{}") == 0 || text.compare(i, 3, "{}}") == 0) {
            key_word_for_char(text[i + 1], step.word);
            i += 3;
        } else if (c == '{') {
            // A group ends at the first '}', so a braced name can never contain '}'. The error
            // quotes up to 20 characters from the '{'.
            size_t close = text.find('}', i + 1);
            if (close == std::string::npos) {
                error = "key script: '{' without '}' in \"" + text.substr(i, 20) + "\"";
                return false;
            }
            if (!parse_braced(text.substr(i + 1, close - i - 1), step, error)) return false;
            i = close + 1;
        } else if (c == '}') {
            error = "key script: '}' without '{' (write {}} for the character })";
            return false;
        } else if (c == '\n' || c == '\r') {
            key_word("Enter", mod_none, step.word);
            ++i;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            size_t start = i;
            char32_t u = 0;
            uint8_t code = 0;
            if (!next_utf8(text, i, u) || !unicode_to_cp437(u, code)) {
                error = "key script: no PC key types \"" + text.substr(start, i - start) + "\"";
                return false;
            }
            // What Alt + keypad digits deliver: the character with scan code 0.
            step.word = code;
        } else if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
            key_word_for_char(c, step.word);
            ++i;
        } else {
            error =
                "key script: control character " + std::to_string(static_cast<int>(c)) + " (use a {name})";
            return false;
        }
        // Each branch that reaches this point has produced exactly one step.
        steps.push_back(step);
    }
    return true;
}

}  // namespace host
