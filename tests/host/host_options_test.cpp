/*
 * Tests parse_host_options, which reads the host's own --options from the front of the command
 * line into HostOptions and records in first_program_argument the argv index where the program's
 * own words begin. That index is the first word that is not a host option, or the word after a
 * lone --. Host options after that point, like the second --display below, are left to the
 * program. Every bad option makes the parse fail, with an error that starts with the word given
 * and says what was wanted. Defaults, such as the memory sizes, hold until an option replaces
 * them.
 */
#include "host/host_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

// The words go after a program name in slot 0, as main receives them, so first_program_argument
// counts that name: word k of `words` is argv[k + 1].
bool parse(std::vector<const char*> words, HostOptions& options, std::string& error) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("lumora"));
    for (const char* w : words) argv.push_back(const_cast<char*>(w));
    return parse_host_options(int(argv.size()), argv.data(), options, error);
}

TEST(HostOptions, HostOptionsComeFirst) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--display=none", "--adapter=ega-mono", "--clock=virtual@09:30:15", "--keys=a{Esc}",
                       "--lpt1=|lpr", "--com2=out.txt", "--snap-on-exit=last", "--scale=3", "--square-pixels",
                       "--terminal-graphics=sixel", "-s3", "--display=window", "a.gif"},
                      o, error))
        << error;
    EXPECT_EQ(o.display, Display::none);
    EXPECT_EQ(o.adapter, pc::Adapter::ega_mono);
    EXPECT_TRUE(o.clock_given);
    EXPECT_TRUE(o.virtual_clock);
    // 09:30:15 is (9 × 60 + 30) × 60 + 15 = 34215 seconds, which is 3421500 hundredths.
    EXPECT_EQ(o.clock_start_hundredths, ((9u * 60 + 30) * 60 + 15) * 100);
    ASSERT_TRUE(o.keys_given);
    // The script a{Esc} is two keystrokes: a letter and a named key.
    EXPECT_EQ(o.keys.size(), 2u);
    // LPT1 is slot 0 of port_sinks and COM2 is slot 4; each holds the sink text as given, pipe
    // sign included.
    EXPECT_EQ(o.port_sinks[0], "|lpr");
    EXPECT_EQ(o.port_sinks[4], "out.txt");
    EXPECT_EQ(o.snap_on_exit, "last");
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.square_pixels);
    EXPECT_EQ(o.terminal_graphics, TerminalGraphics::sixel);
    EXPECT_EQ(o.first_program_argument, 11);  // "-s3": the program's own from here on
}

TEST(HostOptions, LoneDoubleDashEndsThem) {
    HostOptions o;
    std::string error;
    // argv is lumora, --clock=real, --, --display=none, so index 3 is the word after the --, and
    // that --display goes to the program.
    ASSERT_TRUE(parse({"--clock=real", "--", "--display=none"}, o, error));
    EXPECT_FALSE(o.virtual_clock);
    // Display stays at its default because the --display word after -- was not read as a host
    // option.
    EXPECT_EQ(o.display, Display::automatic);
    EXPECT_EQ(o.first_program_argument, 3);
}

TEST(HostOptions, AdaptersByName) {
    const std::pair<const char*, pc::Adapter> cases[] = {
        {"--adapter=vga", pc::Adapter::vga},   {"--adapter=ega", pc::Adapter::ega},
        {"--adapter=cga", pc::Adapter::cga},   {"--adapter=mcga", pc::Adapter::mcga},
        {"--adapter=herc", pc::Adapter::herc}, {"--adapter=att", pc::Adapter::att},
        {"--adapter=none", pc::Adapter::none}};
    // A fresh HostOptions for each name, so an adapter from an earlier case cannot carry over.
    for (auto [word, adapter] : cases) {
        HostOptions o;
        std::string error;
        ASSERT_TRUE(parse({word}, o, error)) << word;
        EXPECT_EQ(o.adapter, adapter) << word;
    }
}

TEST(HostOptions, BadOnesAreNamed) {
    const struct {
        const char* word;
        const char* message;
    } cases[] = {
        {"--display=tv", "--display=tv: should be window, terminal or none"},
        {"--adapter=svga", "--adapter=svga: should be vga, ega, ega-mono, cga, mcga, herc, att or none"},
        {"--clock=fast", "--clock=fast: should be real, virtual or virtual@HH:MM:SS"},
        {"--clock=virtual@25:00:00", "--clock=virtual@25:00:00: the start time should be HH:MM:SS"},
        {"--clock=real@10:00:00", "--clock=real@10:00:00: should be real"},
        {"--scale=0", "--scale=0: should be a whole number from 1 to 16"},
        {"--scale=2x", "--scale=2x: should be a whole number"},
        {"--keys={Nope}", "key script: unknown key {Nope}"},
        {"--lpt2=|", "--lpt2=|: a pipe needs a command"},
        {"--lpt1", "--lpt1 needs a value"},
        {"--snap-on-exit=", "--snap-on-exit needs a value"},
        {"--help=me", "--help takes no value"},
        {"--frobnicate", "--frobnicate: unknown host option (try --help)"},
        {"--xms=65536", "--xms=65536: should be kilobytes from 0 (no driver) to 65535"},
        {"--xms=-1", "--xms=-1: should be kilobytes"},
        {"--xms=4M", "--xms=4M: should be kilobytes"},
        {"--far-heap=641", "--far-heap=641: should be kilobytes from 0 to 640"},
        {"--far-heap=", "--far-heap needs a value"},
        {"--terminal-graphics=png", "--terminal-graphics=png: should be auto, kitty, sixel, iterm or blocks"},
    };
    for (const auto& c : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse({c.word}, o, error)) << c.word;
        // rfind(message, 0) == 0 holds only when the error begins with the message, so the error
        // may carry more text after it.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.word << " gave: " << error;
    }
}

TEST(HostOptions, MemorySizes) {
    HostOptions o;
    std::string error;
    // A well-equipped machine unless told otherwise: 4 MB behind the XMS driver, 400 KB of
    // conventional memory for the far heap.
    EXPECT_EQ(o.xms_kilobytes, 4096u);
    EXPECT_EQ(o.far_heap_kilobytes, 400u);
    ASSERT_TRUE(parse({"--xms=0", "--far-heap=640"}, o, error)) << error;
    EXPECT_EQ(o.xms_kilobytes, 0u);
    EXPECT_EQ(o.far_heap_kilobytes, 640u);
    // Parsing again into the same options overwrites what the first parse set.
    ASSERT_TRUE(parse({"--xms=65535", "--far-heap=0"}, o, error)) << error;
    EXPECT_EQ(o.xms_kilobytes, 65535u);
    EXPECT_EQ(o.far_heap_kilobytes, 0u);
}

}  // namespace
}  // namespace host
