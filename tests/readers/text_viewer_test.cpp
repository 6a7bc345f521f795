// A text file shown by the viewer and worked with its keys: lines down, a page down, to
// the right, to the corners and out with Esc, each step checked on the text screen.
#include <cstring>

#include "buffered_test_files.h"
#include "pc/clock.h"
#include "pc/key_codes.h"
#include "pc/keyboard.h"
#include "readers/text_reader.h"
#include "video/mode_selection.h"
#include "viewer/image_loading.h"
#include "viewer/row_interface.h"
#include "viewer/viewer_loop.h"

namespace {

using TextViewerTest = ReaderFilesTest;

struct Step {
    uint16_t key;
    const char* top_line;  // how the screen's first row starts once the key has been acted on
};

TEST_F(TextViewerTest, ViewedScrolledAndPagedWithTheViewersKeys) {
    // 100 lines of 120 columns: "Line nnnn Lnnnn-10" puts a mark at column 10.
    std::string text;
    for (int i = 0; i < 100; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "Line %04d L%04d-10", i, i);
        std::string l = line;
        l.resize(120, '-');
        text += l + "\r\n";
    }
    std::string dos = make_file("T.TXT", std::vector<uint8_t>(text.begin(), text.end()));
    std::strcpy(current_file_name, dos.c_str());
    uint16_t error = 0;
    video_mode_setup(0, error);
    ASSERT_EQ(error, 0);

    // With pan_percent 12 a pan moves an eighth of the window: 3 of its 24 lines, 10 of its
    // 80 columns; a coarse pan a window less one line.
    using namespace pc::key_modifier;
    const Step steps[] = {
        {pc::key_word("Down"), "Line 0003"},       {pc::key_word("Down", ctrl), "Line 0026"},
        {pc::key_word("Right"), "L0026-10"},       {pc::key_word("Left"), "Line 0026"},
        {pc::key_word("End", ctrl), "Line 0076"},  {pc::key_word("Up"), "Line 0073"},
        {pc::key_word("Home", ctrl), "Line 0000"}, {pc::key_word("Esc"), nullptr},
    };
    std::vector<std::string> screens;
    size_t next = 0;
    uint64_t last_key = pc::clock_elapsed();
    // A key is typed once the viewer has waited half a second for one (the row pipeline
    // polls the keyboard too, but reads no clock while it draws).
    pc::set_input_pump([&](bool will_block) {
        if (!pc::keyboard_empty()) return;
        const bool waited = pc::clock_elapsed() >= last_key + 50;
        if (!waited && !will_block) return;
        if (next == std::size(steps)) {
            pc::keyboard_push(pc::key_word("Esc"));
            return;
        }
        screens.push_back(screen_text());
        pc::keyboard_push(steps[next++].key);
        last_key = pc::clock_elapsed();
    });
    uint16_t key_result = 0;
    const char* key_text = nullptr;
    view_file(0, key_result, key_text);
    pc::set_input_pump(nullptr);

    EXPECT_EQ(key_result, key_result_stop);
    ASSERT_EQ(screens.size(), std::size(steps));
    EXPECT_EQ(screens[0].substr(0, 9), "Line 0000") << screens[0];
    for (size_t i = 1; i < screens.size(); ++i)
        EXPECT_EQ(screens[i].substr(0, std::strlen(steps[i - 1].top_line)), steps[i - 1].top_line)
            << "after step " << i << "\n"
            << screens[i];
    // The window shows its lines one under the other.
    EXPECT_NE(screens[2].find("\nLine 0027"), std::string::npos) << screens[2];
}

}  // namespace
