// The utility's conversion, in process, from a host file to a host file in the fuzz folder
// (where its temporary file is made too).
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "deweave/gif_block_walk.h"
#include "fuzz_entries.h"
#include "fuzz_machine.h"

void fuzz_deweave(const uint8_t* data, size_t size) {
    fuzz_write_file("IN.GIF", data, size);
    const std::filesystem::path folder(fuzz_folder());
    auto in = std::make_unique<deweave::InputStream>();
    auto out = std::make_unique<deweave::OutputStream>();
    int in_fd = open((folder / "IN.GIF").c_str(), O_RDONLY | O_CLOEXEC);
    if (in_fd < 0) return;
    int out_fd = open((folder / "OUT.GIF").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out_fd < 0) {
        close(in_fd);
        return;
    }
    deweave::input_attach(*in, in_fd);
    deweave::output_attach(*out, out_fd);
    deweave::Conversion job;
    job.in = in.get();
    job.out = out.get();
    deweave::convert_gif(job);
    deweave::output_close(*out);
    deweave::input_close(*in);
}
