// The viewer's readers: the input is a file of the DOS drive; its header is read once for
// the information screen, the loader's preload pass stores its rows (in conventional or
// extended memory by the input's size), then the header is read again and the picture drawn
// at 100 % into the VGA's 256-colour mode (or, for some inputs, its 16-colour mode with
// dithering) with the top-left corner in view, as the reader tests draw: replayed from the
// store where it was stored.
#include "common/pipeline_view.h"
#include "console/console.h"
#include "fuzz_entries.h"
#include "fuzz_machine.h"
#include "readers/buffered_file.h"
#include "readers/gif_reader.h"
#include "readers/pcx_reader.h"
#include "readers/preload_store.h"
#include "readers/text_reader.h"
#include "readers/tiff_reader.h"
#include "settings/settings.h"
#include "video/mode_selection.h"
#include "viewer/file_type.h"
#include "viewer/row_interface.h"

namespace {

// Boots, sets the display up for `type` and writes the input as `name`.
std::string prepare(uint8_t type, const char* name, const uint8_t* data, size_t size) {
    fuzz_boot();
    uint16_t error = 0;
    video_mode_setup(0, error);
    file_type = type;
    mode_change_pending = 1;
    return fuzz_write_file(name, data, size);
}

bool open(const std::string& dos) {
    open_input(dos.c_str(), at_eof, io_error, last_byte);
    return io_error == 0;
}

// Runs `body` on the open file and closes it, whatever the body threw.
template <typename Body>
void with_file(const std::string& dos, Body body) {
    if (!open(dos)) return;
    try {
        body();
    } catch (...) {
        if (input_file.is_open) close_input();
        throw;
    }
    close_input();
}

template <typename Body>
void guarded(Body body) {
    try {
        body();
    } catch (const KeysUsedUp&) {
    }
}

// The loader's preload pass over image `image` of the file: header and decode with every row
// going into the store, silently.
template <typename Header, typename Decode>
void preload_image(const std::string& dos, size_t size, Header header, Decode decode) {
    settings.preload_mode = size % 2 ? 2 : 1;
    preload_pass = 1;
    report_errors = 0;
    try {
        with_file(dos, [&] {
            uint16_t failed = 0;
            header(failed);
            if (!failed && fuzz_small_picture()) decode(failed);
        });
    } catch (...) {
        preload_pass = 0;
        report_errors = 1;
        throw;
    }
    preload_pass = 0;
    report_errors = 1;
}

}  // namespace

void fuzz_gif(const uint8_t* data, size_t size) {
    std::string dos = prepare(file_type_gif, "F.GIF", data, size);
    guarded([&] {
        uint16_t failed = 0;
        with_file(dos, [&] { gif_read_header(1, failed); });
        if (failed) return;
        preload_image(
            dos, size, [](uint16_t& f) { gif_read_header(0, f); }, [](uint16_t& f) { gif_decode(1, f); });
        // One input in eight shows each image's information screen and pauses between images.
        const bool pausing = size % 8 == 5;
        with_file(dos, [&] {
            gif_read_header(pausing, failed);
            if (failed) return;
            if (pausing)
                fuzz_draw(fuzz_mode_for(size), 100, [](uint16_t& f) { gif_decode(0, f); });
            else
                fuzz_draw(fuzz_mode_for(size), fuzz_percent_for(size), [](uint16_t& f) { gif_decode(1, f); });
        });
        restore_text_mode();
        // The comment screens write the text screen through the BIOS a character at a time,
        // and a comment of line feeds scrolls it at every byte: shown for one input in eight.
        if (size % 8 == 1) with_file(dos, [&] { gif_show_comments(); });
    });
    preload_release_all();
}

void fuzz_tiff(const uint8_t* data, size_t size) {
    std::string dos = prepare(file_type_tiff, "F.TIF", data, size);
    guarded([&] {
        uint16_t failed = 0, count = 0;
        with_file(dos, [&] { tiff_read_header(1, 1, count, failed); });
        // A few images of a multi-image file, each from a fresh open as the loader steps.
        for (uint16_t image = 1; image <= 3 && image <= count; ++image) {
            preload_image(
                dos, size,
                [image](uint16_t& f) {
                    uint16_t images = 0;
                    tiff_read_header(0, image, images, f);
                    if (images < image) f = 1;
                },
                tiff_decode);
        }
        for (uint16_t image = 1; image <= 3 && image <= count; ++image) {
            with_file(dos, [&] {
                uint16_t images = 0;
                tiff_read_header(0, image, images, failed);
                if (!failed && images >= image) fuzz_draw(fuzz_mode_for(size), fuzz_percent_for(size), tiff_decode);
            });
        }
    });
    tiff_release_strips();
    preload_release_all();
}

void fuzz_pcx(const uint8_t* data, size_t size) {
    std::string dos = prepare(file_type_pcx, "F.PCX", data, size);
    guarded([&] {
        uint16_t failed = 0;
        with_file(dos, [&] { pcx_read_header(1, failed); });
        if (failed) return;
        // Plane lines may be far longer than the picture is wide, and every byte is decoded:
        // such files are read for their header only.
        auto short_lines = [] {
            return uint64_t(pcx_bytes_per_line) * pcx_planes * image_info.image_height <= 4 * fuzz_pixels_drawn;
        };
        preload_image(
            dos, size,
            [&](uint16_t& f) {
                pcx_read_header(0, f);
                if (!f && !short_lines()) f = 1;
            },
            pcx_decode);
        with_file(dos, [&] {
            pcx_read_header(0, failed);
            if (!failed && short_lines()) fuzz_draw(fuzz_mode_for(size), fuzz_percent_for(size), pcx_decode);
        });
    });
    preload_release_all();
}

void fuzz_text(const uint8_t* data, size_t size) {
    std::string dos = prepare(file_type_text, "F.TXT", data, size);
    guarded([&] {
        uint16_t failed = 0;
        with_file(dos, [&] { text_read_header(1, failed); });
        if (failed) return;
        // The text screen, with the view a little way into the file so that the line
        // index is used.
        with_file(dos, [&] {
            text_read_header(0, failed);
            if (failed) return;
            settings.scale_x_percent = settings.scale_y_percent = 100;
            size_view(text_mode_entry, 2);
            enter_view_at(0, uint16_t(image_info.image_height / 2));
            key_queue[0] = 0;
            text_decode(failed);
        });
    });
}
