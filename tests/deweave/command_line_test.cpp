// The built program run as a child process in a scratch folder, one row per command-line case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "deweave_test_support.h"

namespace {

using namespace deweave_test;

// The overwrite question ends without a line end, because the answer is expected on the same line.
const std::string kUsage = "\nUsage:  deweave [-n] infilename outfilename\n";
const std::string kSameName = "Error: Same name for Input and Output files\n";
const std::string kAskB = "File b.gif already exists.  Overwrite ? (y|[n]): ";
// Three bytes unlike any GIF, so an overwritten or untouched b.gif is easy to tell apart.
const Bytes kOldOutput = {'o', 'l', 'd'};

// Two images of different sizes, the second placed at left 2, so the notice test expects two
// lines.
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
// An existing b.gif makes the program ask before overwriting.
void old_output(const ScratchDir& dir) { write_file(dir / "b.gif", kOldOutput); }

// Both files are decoded with giflib. Deinterlacing changes only the row order in the file, so
// each decoded image must match in pixels and no longer be interlaced.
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
// With -n the output is a byte-for-byte copy of the input.
void output_copied(const ScratchDir& dir, const RunResult&) {
    EXPECT_EQ(read_file(dir / "b.gif"), read_file(dir / "a.gif"));
}
void output_untouched(const ScratchDir& dir, const RunResult&) {
    EXPECT_EQ(read_file(dir / "b.gif"), kOldOutput);
}
void no_output(const ScratchDir& dir, const RunResult&) { EXPECT_FALSE(file_exists(dir / "b.gif")); }
void nothing(const ScratchDir&, const RunResult&) {}

// status is the exit status and err the standard error text after the title line. check runs after
// the input has been confirmed unchanged.
struct CliCase {
    const char* name;
    Setup setup;
    std::vector<std::string> args;
    std::string answer;  // standard input
    int status;
    std::string err;  // after the title
    Check check;
};

// Statuses seen here: 1 for usage errors, 2 for a missing input, 3 for an unreadable input, 4 for
// a refused overwrite, 5 for no write permission, 12 for a failed create or write, and 21 for a
// non-GIF input.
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
        // Refused before the question, which a yes could not make right.
        {"a read-only output",
         [](const ScratchDir& d) {
             // The old output becomes read-only, so the refusal comes before the question even
             // though "y" is supplied.
             old_output(d);
             chmod((d / "b.gif").c_str(), 0444);
         },
         {"a.gif", "b.gif"}, "y\n", 5, "Error: File b.gif does not have write permission\n", output_untouched},
        {"-n copies", no_setup, {"-n", "a.gif", "b.gif"}, "", 0, "", output_copied},
        {"-nq is -n", no_setup, {"a.gif", "b.gif", "-nq"}, "", 0, "", output_copied},
        {"/n is -n", no_setup, {"/n", "a.gif", "b.gif"}, "", 0, "", output_copied},
        {"an absolute path is a name", no_setup, {"a.gif", "ABSOLUTE/b.gif"}, "", 0, "", output_converted},
        {"the output folder does not exist", no_setup, {"a.gif", "nodir/b.gif"}, "", 12,
         "Error: File nodir/b.gif cannot be created: No such file or directory\n", nothing},
        {"a symbolic link as the output: the file it leads to is replaced",
         [](const ScratchDir& d) {
             // b.gif is a link to c.gif holding the old bytes; after the conversion b.gif must
             // still be that link.
             write_file(d / "c.gif", kOldOutput);
             symlink("c.gif", (d / "b.gif").c_str());
         },
         {"a.gif", "b.gif"}, "y\n", 0, kAskB,
         [](const ScratchDir& d, const RunResult& r) {
             struct stat info;
             // lstat examines the link itself rather than the file it leads to.
             ASSERT_EQ(lstat((d / "b.gif").c_str(), &info), 0);
             EXPECT_TRUE(S_ISLNK(info.st_mode));
             output_converted(d, r);
         }},
        {"a hard-linked output: every name sees the new file",
         [](const ScratchDir& d) {
             // c.gif shares b.gif's file, so equal contents afterwards show the new bytes were
             // written into that file, not into a replacement.
             old_output(d);
             link((d / "b.gif").c_str(), (d / "c.gif").c_str());
         },
         {"a.gif", "b.gif"}, "y\n", 0, kAskB,
         [](const ScratchDir& d, const RunResult& r) {
             output_converted(d, r);
             EXPECT_EQ(read_file(d / "c.gif"), read_file(d / "b.gif"));
         }},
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

// The input is built once. Each case gets its own folder with a.gif written before its setup, so
// setups can change or link to it.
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
        // A run killed by a signal stops the case before its status is checked.
        ASSERT_TRUE(run.exited) << "killed by signal " << run.status;
        EXPECT_EQ(run.status, c.status);
        // Every run, failing or not, starts its error text with the title "deweave ".
        EXPECT_EQ(run.err.rfind("deweave ", 0), 0u) << "no title: " << run.err;
        EXPECT_EQ(without_title(run.err), c.err);
        EXPECT_EQ(read_file(dir / "a.gif"), input) << "the input changed";
        c.check(dir, run);
    }
}

// Conversions that fail never cost the user the file that was there: each ends with its reason on the
// standard error stream and its status, the earlier output stays byte for byte, and the partial result is
// put beside it under a name of its own (never over a file that has that name).
TEST(CommandLine, FailingConversionsKeepTheEarlierOutput) {
    const Bytes gif = interlaced_gif();
    // Dropping the last 40 bytes ends the file inside the second image.
    const Bytes cut_in_image(gif.begin(), gif.begin() + ptrdiff_t(gif.size() - 40));
    // Nine bytes end inside the 13 bytes of signature and screen descriptor.
    const Bytes cut_in_screen(gif.begin(), gif.begin() + 9);
    Bytes cut_in_local_table = make_gif(2, {TestImage{4, 2, 0, 0, true, true, 8, test_pixels(8, 8, 5)}});
    // The file ends 100 bytes after the 10-byte image descriptor, inside the local color table.
    cut_in_local_table.resize(13 + 12 + 10 + 100);  // header, global table, descriptor, 100 table bytes
    struct Case {
        const char* name;
        Bytes input;
        bool partial_name_taken;
        int status;
        std::string err;  // after the overwrite question
    };
    const std::string kept = "File b.gif is kept as it was; the partial output is in b.gif.partial\n";
    const Case cases[] = {
        {"not a GIF file", {'h', 'i', '\n'}, false, 21, "Input file in not a valid GIF file\n" + kept},
        {"cut inside an image", cut_in_image, false, 31,
         "Error: Input file has a damaged or cut-off image or extension\n" + kept},
        {"cut inside the screen descriptor", cut_in_screen, false, 22,
         "Error: Input file ends before its GIF trailer\n" + kept},
        {"cut inside a local color table", cut_in_local_table, false, 32,
         "Error: Input file ends inside a local color table\n" + kept},
        {"the partial output's name is taken", cut_in_image, true, 31,
         "Error: Input file has a damaged or cut-off image or extension\nFile b.gif is kept as it was\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        write_file(dir / "a.gif", c.input);
        old_output(dir);
        const Bytes other = {'m', 'i', 'n', 'e'};
        // When b.gif.partial already exists, it must be kept and the message names only b.gif.
        if (c.partial_name_taken) write_file(dir / "b.gif.partial", other);
        RunResult run = run_deweave(dir.path, {"a.gif", "b.gif"}, "y\n");
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(without_title(run.err), kAskB + c.err);
        EXPECT_EQ(read_file(dir / "b.gif"), kOldOutput);
        // Exactly these three names means no temporary file was left behind.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.gif", "b.gif", "b.gif.partial"}));
        if (c.partial_name_taken) {
            EXPECT_EQ(read_file(dir / "b.gif.partial"), other);
        } else {
            // What the Part keeps of a failed conversion: the bytes written up to the failure.
            const Bytes partial = read_file(dir / "b.gif.partial");
            // The partial output begins with the input's first six bytes, the GIF signature, or
            // with the whole input when it is shorter ("hi\n" gives 3).
            const size_t n = std::min<size_t>(6, c.input.size());
            ASSERT_GE(partial.size(), n);
            EXPECT_TRUE(std::equal(partial.begin(), partial.begin() + ptrdiff_t(n), c.input.begin()));
        }
    }
    // Without an earlier output the partial result is the output, as it always was.
    ScratchDir dir;
    // With no earlier b.gif nothing is asked, and the partial result is written as b.gif itself.
    write_file(dir / "a.gif", cut_in_image);
    RunResult run = run_deweave(dir.path, {"a.gif", "b.gif"});
    EXPECT_EQ(run.status, 31);
    EXPECT_EQ(without_title(run.err), "Error: Input file has a damaged or cut-off image or extension\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.gif", "b.gif"}));
}

TEST(CommandLine, NoticeForEveryInterlacedImageOnStandardOutput) {
    ScratchDir dir;
    write_file(dir / "a.gif", interlaced_gif());
    RunResult run = run_deweave(dir.path, {"a.gif", "b.gif"});
    EXPECT_EQ(run.status, 0);
    // Each interlaced image gets a blank line and then its width and height.
    EXPECT_EQ(run.out, "\nInterlaced Image: Width= 33 Height= 21\n\nInterlaced Image: Width= 9 Height= 7\n");
    // The temporary file is gone; nothing else was made.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.gif", "b.gif"}));
}

// --help and --version write to standard output and exit 0.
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
    // DEWEAVE.$$$ is planted either as a link to victim or as a plain copy of it. The conversion
    // must succeed and leave both untouched.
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
        // One byte is kept back so the link target stays terminated; readlink returns a positive
        // length only for the planted link.
        char target[16] = {};
        EXPECT_EQ(readlink((dir / "DEWEAVE.$$$").c_str(), target, sizeof target - 1) > 0, planted.link);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"DEWEAVE.$$$", "a.gif", "b.gif", "victim"}));
        output_converted(dir, run);
    }
}

}  // namespace

namespace {

// A current folder where nothing can be made (even by the superuser): the temporary file goes to the
// output's folder instead, and the earlier output is replaced by the whole conversion; nothing is left.
TEST(CommandLine, TemporaryFileGoesBesideTheOutputWhenTheCurrentFolderIsClosed) {
    ScratchDir dir;
    const Bytes input = interlaced_gif();
    write_file(dir / "a.gif", input);
    old_output(dir);
    // /proc as the current folder leaves nowhere to create the temporary file, so absolute paths
    // are passed for both files.
    RunResult run = run_deweave("/proc", {dir / "a.gif", dir / "b.gif"}, "y\n");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\nInterlaced Image: Width= 33 Height= 21\n\nInterlaced Image: Width= 9 Height= 7\n");
    output_converted(dir, run);
    // The temporary file made beside the output is removed again.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.gif", "b.gif"}));
}

}  // namespace
