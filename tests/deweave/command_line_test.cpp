// The built program run as a child process in a scratch folder, one row per command-line case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "deweave_test_support.h"

namespace {

using namespace deweave_test;

const std::string kUsage = "\nUsage:  deweave infilename outfilename\n";
const std::string kSameName = "Error: Same name for Input and Output files\n";
const std::string kAskB = "File b.gif already exists.  Overwrite ? (y|[n]): ";
const Bytes kOldOutput = {'o', 'l', 'd'};

Bytes interlaced_gif() {
    TestImage first;
    first.width = 33;
    first.height = 21;
    first.pixels = test_pixels(33 * 21, 8, 3);
    TestImage second;
    second.width = 9;
    second.height = 7;
    second.left = 2;
    second.pixels = test_pixels(9 * 7, 8, 4);
    return make_gif(8, {first, second});
}

using Setup = std::function<void(const ScratchDir&)>;
using Check = std::function<void(const ScratchDir&, const RunResult&)>;

void no_setup(const ScratchDir&) {}
void old_output(const ScratchDir& dir) { write_file(dir / "b.gif", kOldOutput); }

void output_converted(const ScratchDir& dir, const RunResult&) {
    std::vector<DecodedImage> before;
    std::vector<DecodedImage> after;
    ASSERT_TRUE(giflib_decode(dir / "a.gif", before));
    ASSERT_TRUE(giflib_decode(dir / "b.gif", after));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_FALSE(after[i].interlaced);
        EXPECT_TRUE(after[i].pixels == before[i].pixels);
    }
}
void output_copied(const ScratchDir& dir, const RunResult&) {
    EXPECT_EQ(read_file(dir / "b.gif"), read_file(dir / "a.gif"));
}
void output_untouched(const ScratchDir& dir, const RunResult&) {
    EXPECT_EQ(read_file(dir / "b.gif"), kOldOutput);
}
void no_output(const ScratchDir& dir, const RunResult&) { EXPECT_FALSE(file_exists(dir / "b.gif")); }
void nothing(const ScratchDir&, const RunResult&) {}

struct CliCase {
    const char* name;
    Setup setup;
    std::vector<std::string> args;
    std::string answer;  // standard input
    int status;
    std::string err;  // after the title
    Check check;
};

std::vector<CliCase> cli_cases() {
    // clang-format off
    return {
        {"no names", no_setup, {}, "", 1,
         "Input filename not specified.\nOutput filename not specified.\n" + kUsage, nothing},
        {"only the input", no_setup, {"a.gif"}, "", 1, "Output filename not specified.\n" + kUsage, nothing},
        {"the same name twice", no_setup, {"a.gif", "a.gif"}, "", 1, kSameName + kUsage, nothing},
        {"an invalid option", no_setup, {"-x", "a.gif", "b.gif"}, "", 1, "Invalid option \"-x\" \n" + kUsage,
         no_output},
        {"options are lower case", no_setup, {"a.gif", "/N", "b.gif"}, "", 1,
         "Invalid option \"/N\" \n" + kUsage, no_output},
        {"a third name", no_setup, {"a.gif", "b.gif", "c.gif"}, "", 1,
         "Invalid Parameter \"c.gif\" \n" + kUsage, no_output},
        {"every message before the usage line", no_setup, {"-q", "x.gif", "x.gif", "y.gif"}, "", 1,
         "Invalid option \"-q\" \nInvalid Parameter \"y.gif\" \n" + kSameName + kUsage, nothing},
        {"the input does not exist", no_setup, {"nope.gif", "b.gif"}, "", 2,
         "Error: File nope.gif does not exist\n", no_output},
        {"the input cannot be read", [](const ScratchDir& d) { chmod((d / "a.gif").c_str(), 0); },
         {"a.gif", "b.gif"}, "", 3, "Error: File a.gif cannot be read\n", no_output},
        {"the input is a folder", [](const ScratchDir& d) { mkdir((d / "sub").c_str(), 0755); },
         {"sub", "b.gif"}, "", 3, "Error: File sub cannot be read\n", no_output},
        {"the input is not a GIF file", [](const ScratchDir& d) { write_file(d / "t.txt", {'h', 'i', '\n'}); },
         {"t.txt", "b.gif"}, "", 21, "Input file in not a valid GIF file\n", nothing},
        {"converted", no_setup, {"a.gif", "b.gif"}, "", 0, "", output_converted},
        {"overwrite answered y", old_output, {"a.gif", "b.gif"}, "y\n", 0, kAskB, output_converted},
        {"overwrite answered Y", old_output, {"a.gif", "b.gif"}, "Y\n", 0, kAskB, output_converted},
        {"overwrite answered yes", old_output, {"a.gif", "b.gif"}, "yes\n", 0, kAskB, output_converted},
        {"overwrite answered n", old_output, {"a.gif", "b.gif"}, "n\n", 4, kAskB + "User abort.\n",
         output_untouched},
        {"overwrite answered with Enter", old_output, {"a.gif", "b.gif"}, "\n", 4, kAskB + "User abort.\n",
         output_untouched},
        {"no answer at all", old_output, {"a.gif", "b.gif"}, "", 4, kAskB + "User abort.\n", output_untouched},
        {"a read-only output",
         [](const ScratchDir& d) {
             old_output(d);
             chmod((d / "b.gif").c_str(), 0444);
         },
         {"a.gif", "b.gif"}, "y\n", 5, kAskB + "Error: File b.gif does not have write permission\n",
         output_untouched},
        {"-n copies", no_setup, {"-n", "a.gif", "b.gif"}, "", 0, "", output_copied},
        {"-nq is -n", no_setup, {"a.gif", "b.gif", "-nq"}, "", 0, "", output_copied},
        {"/n is -n", no_setup, {"/n", "a.gif", "b.gif"}, "", 0, "", output_copied},
        {"an absolute path is a name", no_setup, {"a.gif", "ABSOLUTE/b.gif"}, "", 0, "", output_converted},
        {"the output folder does not exist", no_setup, {"a.gif", "nodir/b.gif"}, "", 12, "", nothing},
        {"writing the output fails", no_setup, {"a.gif", "/dev/full"}, "y\n", 12,
         "File /dev/full already exists.  Overwrite ? (y|[n]): Error: File /dev/full cannot be written\n", nothing},
        {"a hard link to the input", [](const ScratchDir& d) { link((d / "a.gif").c_str(), (d / "b.gif").c_str()); },
         {"a.gif", "b.gif"}, "y\n", 1, kSameName + kUsage, nothing},
        {"a symbolic link to the input", [](const ScratchDir& d) { symlink("a.gif", (d / "b.gif").c_str()); },
         {"a.gif", "b.gif"}, "y\n", 1, kSameName + kUsage, nothing},
        {"another spelling of the input", no_setup, {"a.gif", "./a.gif"}, "y\n", 1, kSameName + kUsage, nothing},
    };
    // clang-format on
}

TEST(CommandLine, Cases) {
    const Bytes input = interlaced_gif();
    for (const CliCase& c : cli_cases()) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        write_file(dir / "a.gif", input);
        c.setup(dir);
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            if (arg.rfind("ABSOLUTE/", 0) == 0) arg = dir / arg.substr(9);
        RunResult run = run_deweave(dir.path, args, c.answer);
        ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.rfind("deweave ", 0), 0u) << "no title: " << run.err;
        EXPECT_EQ(without_title(run.err), c.err);
        EXPECT_EQ(read_file(dir / "a.gif"), input) << "the input changed";
        c.check(dir, run);
    }
}

TEST(CommandLine, NoticeForEveryInterlacedImageOnStandardOutput) {
    ScratchDir dir;
    write_file(dir / "a.gif", interlaced_gif());
    RunResult run = run_deweave(dir.path, {"a.gif", "b.gif"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "\nInterlaced Image: Width= 33 Height= 21\n\nInterlaced Image: Width= 9 Height= 7\n");
    // The temporary file is gone; nothing else was made.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.gif", "b.gif"}));
}

TEST(CommandLine, HelpAndVersion) {
    ScratchDir dir;
    RunResult help = run_deweave(dir.path, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: deweave", 0), 0u) << help.out;
    RunResult version = run_deweave(dir.path, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("deweave ", 0), 0u) << version.out;
}

// Whatever already has the temporary file's name is left alone: a planted link is not followed and an
// existing file is not overwritten.
TEST(CommandLine, TemporaryFileNeverOpensWhatIsThere) {
    struct Planted {
        const char* name;
        bool link;
    };
    for (Planted planted : {Planted{"link", true}, Planted{"file", false}}) {
        SCOPED_TRACE(planted.name);
        ScratchDir dir;
        write_file(dir / "a.gif", interlaced_gif());
        const Bytes victim = {'k', 'e', 'e', 'p'};
        write_file(dir / "victim", victim);
        if (planted.link)
            ASSERT_EQ(symlink("victim", (dir / "DEWEAVE.$$$").c_str()), 0);
        else
            write_file(dir / "DEWEAVE.$$$", victim);
        RunResult run = run_deweave(dir.path, {"a.gif", "b.gif"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(read_file(dir / "victim"), victim);
        EXPECT_EQ(read_file(dir / "DEWEAVE.$$$"), victim);
        char target[16] = {};
        EXPECT_EQ(readlink((dir / "DEWEAVE.$$$").c_str(), target, sizeof target - 1) > 0, planted.link);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"DEWEAVE.$$$", "a.gif", "b.gif", "victim"}));
        output_converted(dir, run);
    }
}

}  // namespace

namespace {

// A current folder where nothing can be made (even by the superuser): the temporary file fails, the
// output keeps what was written before.
TEST(CommandLine, TemporaryFileCannotBeMade) {
    ScratchDir dir;
    const Bytes input = interlaced_gif();
    write_file(dir / "a.gif", input);
    RunResult run = run_deweave("/proc", {dir / "a.gif", dir / "b.gif"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 33);
    EXPECT_EQ(without_title(run.err), "Error: Unable to open temp file\n");
    EXPECT_EQ(run.out, "\nInterlaced Image: Width= 33 Height= 21\n");
    Bytes out = read_file(dir / "b.gif");
    ASSERT_GT(out.size(), 13u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 13, input.begin()));
    EXPECT_EQ(out.back() & 0x40, 0) << "the image's packed byte is written with interlace cleared";
}

}  // namespace
