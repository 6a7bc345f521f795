/*
 * Picks a terminal picture protocol and drives it. query_terminal writes terminal_graphics_query
 * and feeds the replies through take_terminal_answers, which separates answers (kitty graphics,
 * cell-size reports, device attributes) from keys typed meanwhile. choose_terminal_graphics
 * combines the answers with the forced choice. GraphicsPainter then scales each frame with
 * scale_to_fit to the terminal's pixel area, compares it with shown_, the picture last sent, and
 * emits sixel, kitty or iTerm2 data; resize and leave empty shown_, so the next paint sends the
 * picture whole.
 */
#include "host/terminal_graphics.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "host/graphics_encoders.h"
#include "host/snapshot.h"

namespace host {
namespace {

constexpr char esc = 0x1B;

struct Name {
    const char* word;
    TerminalGraphics graphics;
};
// Searched both ways: by word in parse_terminal_graphics and by value in terminal_graphics_name.
constexpr Name names[] = {{"auto", TerminalGraphics::automatic},
                          {"kitty", TerminalGraphics::kitty},
                          {"sixel", TerminalGraphics::sixel},
                          {"iterm", TerminalGraphics::iterm},
                          {"blocks", TerminalGraphics::blocks}};

// The numbers of a parameter list such as "62;4;22".
std::vector<int> numbers(std::string_view text) {
    // Starts with one zero, so empty text gives {0} and "62;;4" gives {62,0,4}; other bytes are
    // skipped, and digits are capped at 99999 so a long run cannot overflow int.
    std::vector<int> out(1, 0);
    for (char c : text) {
        if (c >= '0' && c <= '9')
            out.back() = std::min(out.back() * 10 + (c - '0'), 99999);
        else if (c == ';')
            out.push_back(0);
    }
    return out;
}

// An ST-ended string (APC, OSC) from `start`; OSC may also end in BEL. The index just
// past its end, or npos while it is incomplete.
size_t string_end(const std::string& input, size_t start, bool bel_ends, size_t& body_end) {
    for (size_t i = start; i < input.size(); ++i) {
        if (bel_ends && input[i] == '\a') {
            body_end = i;
            return i + 1;
        }
        if (input[i] == esc) {
            // An Esc as the last byte may be the first half of ST, so the string stays incomplete
            // until the next byte arrives.
            if (i + 1 >= input.size()) return std::string::npos;
            body_end = i;
            return input[i + 1] == '\\' ? i + 2 : i + 1;  // a stray Esc ends it too
        }
    }
    return std::string::npos;
}

}  // namespace

bool parse_terminal_graphics(const std::string& word, TerminalGraphics& graphics) {
    for (const Name& name : names)
        if (word == name.word) {
            graphics = name.graphics;
            return true;
        }
    return false;
}

const char* terminal_graphics_name(TerminalGraphics graphics) {
    for (const Name& name : names)
        if (name.graphics == graphics) return name.word;
    // "?" stands for a value not in names.
    return "?";
}

const char terminal_graphics_query[] =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[16t"
    "\x1b]1337;ReportCellSize\x1b\\"
    "\x1b[c";

void take_terminal_answers(std::string& input, TerminalAnswers& answers, std::string& keys) {
    // i moves only past complete items, and the erase at the end removes just those, so a cut-off
    // sequence is retried after the next read.
    size_t i = 0;
    while (i < input.size()) {
        if (input[i] != esc) {
            keys += input[i++];
            continue;
        }
        if (i + 1 >= input.size()) break;  // cut off: wait for more
        char kind = input[i + 1];
        size_t body_end = 0, end = std::string::npos;
        if (kind == '_' || kind == ']') {
            end = string_end(input, i + 2, kind == ']', body_end);
            if (end == std::string::npos) break;
            // The body leaves out the two-byte introducer and the terminator.
            std::string_view body(input.data() + i + 2, body_end - i - 2);
            if (kind == '_' && body.substr(0, 1) == "G") {
                // "Gi=31;OK", or an error such as "Gi=31;ENOTSUPPORTED:...".
                if (body.find("i=31") != std::string_view::npos && body.ends_with(";OK"))
                    answers.kitty = true;
            } else if (kind == ']' && body.starts_with("1337;ReportCellSize=")) {
                // Height;width in points, then the scale to pixels (Retina: 2).
                std::string text(body.substr(20));
                double height = 0, width = 0, scale = 1;
                // At least height and width must parse, and scale stays 1 when missing: "17;8;2"
                // gives a 34-pixel cell height and a 16-pixel width.
                int n = std::sscanf(text.c_str(), "%lf;%lf;%lf", &height, &width, &scale);
                if (n >= 2 && height > 0 && width > 0 && scale > 0 && scale < 16) {
                    answers.iterm = true;
                    answers.cell_height = int(height * scale + 0.5);
                    answers.cell_width = int(width * scale + 0.5);
                }
            } else {
                // Other APC and OSC strings go to keys unchanged, terminator included.
                keys.append(input, i, end - i);
            }
            i = end;
            continue;
        }
        if (kind == '[') {
            size_t j = i + 2;
            while (j < input.size() && uint8_t(input[j]) >= 0x20 && uint8_t(input[j]) <= 0x3F) ++j;
            // The parameters run to the end of the input, so the final byte has not come yet.
            if (j >= input.size()) break;
            std::string_view parameters(input.data() + i + 2, j - i - 2);
            char final = input[j];
            if (final == 'c' && parameters.starts_with("?")) {
                // "?62;4;22c" gives {62,4,22}, so sixel is set; this reply comes last, so complete
                // also means the earlier answers are in.
                std::vector<int> attributes = numbers(parameters.substr(1));
                // The first number is the terminal's class; 4 among the rest is sixel.
                answers.sixel = std::find(attributes.begin() + 1, attributes.end(), 4) != attributes.end();
                answers.complete = true;
            } else if (final == 't' && parameters.starts_with("6;")) {
                // "6;17;8t" gives {6,17,8}: cells 17 pixels high and 8 wide, unless an iTerm2
                // report already set the size.
                std::vector<int> size = numbers(parameters);
                if (size.size() == 3 && size[1] > 0 && size[2] > 0 && !answers.iterm) {
                    answers.cell_height = size[1];
                    answers.cell_width = size[2];
                }
            } else {
                // Any other CSI sequence is passed to keys whole, final byte included.
                keys.append(input, i, j + 1 - i);
            }
            i = j + 1;
            continue;
        }
        // Esc followed by any other byte passes only the Esc; the next byte is handled on the next
        // pass.
        keys += input[i++];
    }
    input.erase(0, i);
}

TerminalAnswers query_terminal(int in_fd, int out_fd, int timeout_ms, std::string& keys) {
    TerminalAnswers answers;
    const char* query = terminal_graphics_query;
    size_t size = std::strlen(query);
    while (size > 0) {
        ssize_t n = ::write(out_fd, query, size);
        // A failed write returns answers that are all unset, so automatic choice ends at blocks.
        if (n <= 0) return answers;
        query += n;
        size -= size_t(n);
    }
    // One deadline covers the whole read, however many times poll wakes.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::string input;
    // Reading stops at the device attributes answer, the deadline, a poll error or time-out, or
    // the end of input.
    while (!answers.complete) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{in_fd, POLLIN, 0};
        if (poll(&fd, 1, int(left.count())) <= 0) break;
        char buffer[256];
        ssize_t n = ::read(in_fd, buffer, sizeof buffer);
        if (n <= 0) break;
        input.append(buffer, size_t(n));
        take_terminal_answers(input, answers, keys);
    }
    keys += input;  // whatever was left half-way is the keyboard's
    return answers;
}

TerminalGraphics choose_terminal_graphics(TerminalGraphics wanted, const TerminalAnswers& answers,
                                          const char* term_program, bool multiplexer) {
    // A forced protocol skips every answer.
    if (wanted != TerminalGraphics::automatic) return wanted;
    if (answers.kitty) return TerminalGraphics::kitty;
    // Order of preference: kitty, then iTerm2, then sixel.
    if (answers.iterm || (!multiplexer && term_program && std::strcmp(term_program, "iTerm.app") == 0))
        return TerminalGraphics::iterm;
    if (answers.sixel) return TerminalGraphics::sixel;
    return TerminalGraphics::blocks;
}

pc::Frame scale_to_fit(const pc::Frame& frame, int max_width, int max_height) {
    pc::Frame out;
    if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() < size_t(frame.width) * frame.height ||
        max_width <= 0 || max_height <= 0)
        return out;
    // display_aspect when set, else the pixel ratio of the frame.
    double aspect = frame.display_aspect > 0 ? frame.display_aspect : double(frame.width) / frame.height;
    // Width is fitted first: max 640x368 at aspect 4/3 gives height 480, which is too tall, so
    // height becomes 368 and width int(490.67+0.5) = 491.
    int width = max_width, height = int(max_width / aspect + 0.5);
    if (height > max_height) {
        height = max_height;
        width = std::clamp(int(max_height * aspect + 0.5), 1, max_width);
    }
    out.width = width;
    // At least one row, for aspects so wide that rounding gives 0.
    out.height = std::max(height, 1);
    out.display_aspect = aspect;
    out.pixels.resize(size_t(out.width) * out.height);
    std::vector<int> source_x(size_t(out.width));
    // Nearest source column, computed in 64 bits so the product cannot overflow: from 320 to 491
    // columns, x = 490 maps to 490*320/491 = 319.
    for (int x = 0; x < out.width; ++x) source_x[size_t(x)] = int(int64_t(x) * frame.width / out.width);
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* row = &frame.pixels[size_t(int64_t(y) * frame.height / out.height) * frame.width];
        uint32_t* target = &out.pixels[size_t(y) * out.width];
        for (int x = 0; x < out.width; ++x) target[x] = row[source_x[size_t(x)]];
    }
    return out;
}

void GraphicsPainter::resize(int columns, int rows, int cell_width, int cell_height) {
    // Sizes are clamped to at least one cell.
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    // Non-positive cell sizes keep the ones known before.
    if (cell_width > 0 && cell_height > 0) {
        cell_width_ = cell_width;
        cell_height_ = cell_height;
    }
    // An empty shown_ never matches the next picture's size, so the next paint is whole.
    shown_ = pc::Frame{};
}

std::string GraphicsPainter::paint(const pc::Frame& frame) {
    // The last row stays free: a picture reaching the bottom would scroll the screen
    // when the terminal moves the cursor below it.
    pc::Frame image = scale_to_fit(frame, columns_ * cell_width_, std::max(rows_ - 1, 1) * cell_height_);
    // Width 0 comes from an empty frame or a zero area; nothing is sent and shown_ is kept.
    if (image.width == 0) return {};
    // A size change sends the whole picture, after a screen clear.
    bool whole = shown_.width != image.width || shown_.height != image.height;
    if (!whole && shown_.pixels == image.pixels) return {};
    // Cell rows rounded up: 400 pixel rows at 16 per cell give 25.
    int first_row = 0, end_row = (image.height + cell_height_ - 1) / cell_height_;
    if (!whole && protocol_ == TerminalGraphics::sixel) {
        // The cell rows holding changed pixels; the other protocols send whole pictures.
        auto row_differs = [&](int y) {
            return !std::equal(image.pixels.begin() + ptrdiff_t(y) * image.width,
                               image.pixels.begin() + ptrdiff_t(y + 1) * image.width,
                               shown_.pixels.begin() + ptrdiff_t(y) * image.width);
        };
        // The sizes match and the pixels differ, so some row differs and both loops stop inside
        // the picture.
        int top = 0, bottom = image.height;
        while (!row_differs(top)) ++top;
        while (!row_differs(bottom - 1)) --bottom;
        // Changed pixel rows 35..40 at 16 per cell give first_row 2 and end_row (41+15)/16 = 3, so
        // pixel rows 32..47 are sent.
        first_row = top / cell_height_;
        end_row = (bottom + cell_height_ - 1) / cell_height_;
    }
    std::string out;
    if (!on_screen_ || whole) out += "\x1b[0m\x1b[?25l\x1b[2J";
    // Column that centres the picture: (640-491)/2/8 = 9, so the picture starts in column 10.
    int left = (columns_ * cell_width_ - image.width) / 2 / cell_width_;
    // Cursor position is 1-based: row, then column.
    out += "\x1b[" + std::to_string(first_row + 1) + ";" + std::to_string(left + 1) + "H";
    switch (protocol_) {
        case TerminalGraphics::sixel:
            out +=
                encode_sixel(image, first_row * cell_height_, std::min(image.height, end_row * cell_height_));
            break;
        case TerminalGraphics::kitty: {
            // The new picture goes up before the old one is taken down, so nothing flickers.
            uint32_t id = next_id_;
            // Ids alternate between 1 and 2.
            next_id_ = id == 1 ? 2 : 1;
            // zlib level 1, the fastest compression, since a picture goes out for each change.
            out += encode_kitty(encode_png(image, 1), id);
            // After the swap next_id_ names the id of the picture shown before, and that one is
            // deleted.
            out += "\x1b_Ga=d,d=I,i=" + std::to_string(next_id_) + ",q=2\x1b\\";
            break;
        }
        case TerminalGraphics::iterm:
            out += encode_iterm(encode_png(image, 1), image.width, image.height);
            break;
        case TerminalGraphics::automatic:
        case TerminalGraphics::blocks:
            // No picture is sent, and shown_ and on_screen_ stay as they were.
            return {};
    }
    shown_ = std::move(image);
    on_screen_ = true;
    return out;
}

std::string GraphicsPainter::leave() {
    if (!on_screen_) return {};
    on_screen_ = false;
    shown_ = pc::Frame{};
    // Only kitty gets kitty_delete_all's output before the screen clear.
    std::string out = protocol_ == TerminalGraphics::kitty ? kitty_delete_all() : std::string();
    return out + "\x1b[0m\x1b[2J";
}

}  // namespace host
