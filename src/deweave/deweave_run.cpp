/*
 * Runs the utility from its arguments to an exit status. Host requests print and return; otherwise
 * the title and parser messages go to standard error, the files are checked and the user may be
 * asked to confirm an overwrite. Only then are both files opened and convert_gif walks the input
 * into an output target, which replaces the old output on success and is otherwise kept aside.
 * Conversion failures give 20 plus the ConvertResult.
 */
#include "deweave/deweave_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "deweave/byte_streams.h"
#include "deweave/command_line.h"
#include "deweave/file_checks.h"
#include "deweave/gif_block_walk.h"
#include "deweave/output_file.h"

#ifndef DEWEAVE_VERSION
#define DEWEAVE_VERSION "0"
#endif

namespace deweave {

namespace {

// The title is kept scrambled in the program, each byte shifted left by one bit.
template <size_t N>
struct ScrambledText {
    uint8_t bytes[N];
};

template <size_t N>
constexpr ScrambledText<N> scramble(const char (&text)[N]) {
    ScrambledText<N> scrambled{};
    // Each character is shifted when kTitle is built as a constant; the string's terminating zero
    // stays zero, which write_title relies on to find the end.
    for (size_t i = 0; i < N; ++i) scrambled.bytes[i] = static_cast<uint8_t>(text[i] << 1);
    return scrambled;
}

constexpr auto kTitle =
    scramble("deweave " DEWEAVE_VERSION ": rewrites interlaced GIF images in sequential row order\n");

void write_title() {
    // Shifts each byte back right by one and stops at the first zero byte, the scrambled
    // terminator.
    for (const uint8_t* p = kTitle.bytes; *p != 0; ++p) std::fputc(*p >> 1, stderr);
}

void write_help() {
    std::fputs(
        "Usage: deweave [-n] infilename outfilename\n"
        "Rewrites a GIF file so that none of its images is interlaced: each interlaced image is decoded\n"
        "and compressed again with its rows in top-to-bottom order; everything else is copied as it is.\n"
        "\n"
        "  -n         copy every image unchanged (options may also be written /n)\n"
        "  --help     show this text\n"
        "  --version  show the version\n"
        "\n"
        "Exit status: 0 done, 1 bad command line, 2 input missing, 3 input unreadable, 4 user abort,\n"
        "5 output read-only, 11 input cannot be opened, 12 output cannot be created or written,\n"
        "21 not a GIF file, 22 file cut short, 31 damaged image, 32 colour table cut short,\n"
        "33 temporary file cannot be made.\n"
        "\n"
        "The output is written beside the old one and takes its place only when the conversion succeeds;\n"
        "after a failure an earlier output is kept as it was and the partial result goes to its name\n"
        "followed by .partial.\n",
        stdout);
}

int usage_error() {
    std::fputs("\nUsage:  deweave [-n] infilename outfilename\n", stderr);
    return kExitBadCommandLine;
}

// One line on why the conversion stopped, for the failures that have no message of their own.
void write_conversion_failure(ConvertResult result) {
    switch (result) {
        case kConvertCutShort:
            std::fputs("Error: Input file ends before its GIF trailer\n", stderr);
            break;
        case kConvertBadImage:
            std::fputs("Error: Input file has a damaged or cut-off image or extension\n", stderr);
            break;
        case kConvertCutColours:
            std::fputs("Error: Input file ends inside a local color table\n", stderr);
            break;
        default:  // not a GIF file, the temporary file: said where they happened
            break;
    }
}

}  // namespace

int run_deweave(int argc, const char* const* argv, std::FILE* answers) {
    CommandLine line = parse_command_line(argc, argv);
    if (line.host_request == HostRequest::kHelp) {
        write_help();
        return kExitDone;
    }
    if (line.host_request == HostRequest::kVersion) {
        std::fputs("deweave " DEWEAVE_VERSION "\n", stdout);
        return kExitDone;
    }
    // The title is printed only when neither --help nor --version was asked, and before the
    // parser's messages.
    write_title();
    // messages is empty unless error is set, so this writes nothing on a good command line.
    std::fputs(line.messages.c_str(), stderr);
    if (line.error) return usage_error();
    const char* input = line.input_name.c_str();
    const char* output = line.output_name.c_str();

    // Checked before the output, so a missing input stops the run with status 2 before any
    // question is asked.
    switch (check_input(input)) {
        case InputState::kMissing:
            std::fprintf(stderr, "Error: File %s does not exist\n", input);
            return kExitNoInput;
        case InputState::kUnreadable:
            std::fprintf(stderr, "Error: File %s cannot be read\n", input);
            return kExitUnreadableInput;
        case InputState::kReadable:
            break;
    }

    struct stat input_info;
    struct stat output_info;
    // output_info is filled only when exists is true; it serves the read-only test, output_begin
    // and the final kept-as-it-was notice.
    bool exists = output_exists(output, &output_info);
    // Another spelling of the input's own name (a link, "./a.gif") would replace the input.
    if (exists && stat(input, &input_info) == 0 && same_file(input_info, output_info)) {
        std::fputs("Error: Same name for Input and Output files\n", stderr);
        return usage_error();
    }
    if (exists) {
        // Asked before the question: a yes would not make a read-only output writable.
        if (output_read_only(output, output_info)) {
            std::fprintf(stderr, "Error: File %s does not have write permission\n", output);
            return kExitReadOnlyOutput;
        }
        std::fprintf(stderr, "File %s already exists.  Overwrite ? (y|[n]): ", output);
        std::fflush(stderr);
        // Any answer but one beginning with y or Y, end of input included, aborts with status 4.
        if (!read_overwrite_answer(answers)) {
            std::fputs("User abort.\n", stderr);
            return kExitUserAbort;
        }
    }

    auto in = std::make_unique<InputStream>();
    auto out = std::make_unique<OutputStream>();
    // The input is opened only after every check and the answer, so an abort leaves nothing open.
    int in_fd = open(input, O_RDONLY | O_CLOEXEC);
    if (in_fd < 0) {
        std::fprintf(stderr, "Error: File %s cannot be opened: %s\n", input, std::strerror(errno));
        return kExitCannotOpenInput;
    }
    input_attach(*in, in_fd);
    OutputTarget target;
    if (!output_begin(target, output, exists ? &output_info : nullptr)) {
        std::fprintf(stderr, "Error: File %s cannot be created: %s\n", output, std::strerror(errno));
        input_close(*in);
        return kExitCannotCreateOutput;
    }
    output_attach(*out, target.fd);

    Conversion job;
    job.in = in.get();
    job.out = out.get();
    job.convert_interlaced = line.convert_interlaced;
    job.output_folder = folder_of(target.path);
    ConvertResult result = convert_gif(job);
    // Standard output holds the per-image notices; flushing it here puts them before the error
    // messages that follow on standard error.
    std::fflush(stdout);
    // Closing reports whether the output was written; a write failure is checked before the
    // conversion result and gives status 12.
    bool written = output_close(*out);
    input_close(*in);
    if (!written) {
        output_discard(target);
        std::fprintf(stderr, "Error: File %s cannot be written\n", output);
        return kExitCannotCreateOutput;
    }
    if (result == kConvertDone) {
        // Only a conversion that reached the trailer replaces the output; a failed commit still
        // returns 12.
        if (!output_commit(target)) {
            std::fprintf(stderr, "Error: File %s cannot be written: %s\n", output, std::strerror(errno));
            return kExitCannotCreateOutput;
        }
        return kExitDone;
    }
    write_conversion_failure(result);
    std::string partial;
    // partial stays empty when no partial file was kept, and the notice below then ends without
    // naming one.
    output_keep_partial(target, partial);
    // The kept-as-it-was notice is given only for an output that existed as a regular file.
    if (exists && S_ISREG(output_info.st_mode)) {
        std::fprintf(stderr, "File %s is kept as it was", output);
        if (partial.empty())
            std::fputs("\n", stderr);
        else
            std::fprintf(stderr, "; the partial output is in %s\n", partial.c_str());
    }
    // For example kConvertBadImage, 11, gives exit status 31, and kConvertNotGif, 1, gives 21.
    return kExitConversionBase + static_cast<int>(result);
}

}  // namespace deweave
