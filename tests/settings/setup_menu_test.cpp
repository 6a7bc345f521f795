// The setup menu's value forms and its selection line, on the machine with typed keys (the
// whole menu is run end to end in tests/e2e).
#include "settings/setup_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "common/machine_fixture.h"
#include "settings/settings.h"

namespace {

class SetupMenuTest : public MachineTest {};

// The print size line: "Print Size       : " starts at column 35 of row 11 (6 rows above
// the selection line on row 17).
std::string print_size() { return screen_row(11).substr(54); }

TEST_F(SetupMenuTest, PrintSizesInHundredths) {
    struct Case {
        uint16_t width, height, unit;
        const char* shown;
    } cases[] = {
        {640, 400, 0, "6.40  x 4.00  in."},
        {1250, 5, 1, "12.50 x 0.05  cm"},
        {0, 0, 0, "DfD   x Auto  in."},
        {5, 0, 1, "0.05  x Auto  cm"},
        {32767, 1000, 0, "327.67 x10.00 in."},  // a wide value runs into the height's column
    };
    for (const Case& c : cases) {
        reset_settings();
        settings.print_width = c.width;
        settings.print_height = c.height;
        settings.print_unit = c.unit;
        type("Q");
        setup_menu();
        EXPECT_EQ(print_size(), c.shown) << c.width << " x " << c.height;
    }
}

TEST_F(SetupMenuTest, EnterEscAndQLeaveAndOtherKeysAreEchoedOnly) {
    for (const char* keys : {"{Enter}", "{Esc}", "q", "Q", "x{F1}7Q"}) {
        type(keys);
        setup_menu();
        EXPECT_TRUE(pc::keyboard_empty()) << keys;
        EXPECT_EQ(screen_row(17), "Selection: Q") << keys;
    }
}

}  // namespace
