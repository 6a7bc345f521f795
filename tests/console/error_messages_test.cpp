/*
 * Tests the error-text table by its codes and show_error, which prints "file name - message" on
 * the next screen row in the general text colour and then pauses. Errors are only printed, and the
 * pause only happens, while report_errors is set.
 */
#include "console/error_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/machine_fixture.h"
#include "pc/clock.h"

namespace {

// Each text is compared character for character as it is stored; the codes in the loop hold empty
// text.
TEST(ErrorMessages, KeepTheProgramsSpellings) {
    EXPECT_STREQ(error_messages[0], "");
    EXPECT_STREQ(error_messages[4], "name must end in  .GIF, .TIF, .PCX or .TXT if Type=Auto");
    EXPECT_STREQ(error_messages[6], "Insuffienct memory (far heap)");
    EXPECT_STREQ(error_messages[7], "Insuffienct memory to pre-load image");
    EXPECT_STREQ(error_messages[23], "Unknown data type ");
    EXPECT_STREQ(error_messages[24], "Cannot handle readatoffset for tag ");
    EXPECT_STREQ(error_messages[26], "Unknown tag ");
    EXPECT_STREQ(error_messages[34], "256 color palette not found");
    for (int code : {11, 12, 15, 18, 19, 32, 35}) EXPECT_STREQ(error_messages[code], "") << code;
}

class ErrorLineTest : public MachineTest {};

// A gap of at least 200 on the emulated clock is the two-second pause. Code 11 has empty text, so
// only "name -" remains once screen_row trims the trailing blank.
TEST_F(ErrorLineTest, NameDashMessageThenATwoSecondPause) {
    std::strcpy(current_file_name, "C:\\PICS\\A.GIF");
    uint64_t before = pc::clock_elapsed();
    show_error(16);
    EXPECT_EQ(screen_row(0), "C:\\PICS\\A.GIF - Not valid GIF file");
    EXPECT_GE(pc::clock_elapsed() - before, 200u);
    show_error(36);
    EXPECT_EQ(screen_row(1), "C:\\PICS\\A.GIF - Error");
    show_error(11);
    EXPECT_EQ(screen_row(2), "C:\\PICS\\A.GIF -");
    EXPECT_EQ(attribute_at(0, 0), settings.general_text_colour);
}

// With report_errors cleared, nothing is written and the clock moves less than the pause.
TEST_F(ErrorLineTest, SilentWhileErrorsAreNotReported) {
    report_errors = 0;
    uint64_t before = pc::clock_elapsed();
    show_error(16);
    EXPECT_EQ(screen_text(), "");
    EXPECT_LT(pc::clock_elapsed() - before, 200u);
}

}  // namespace
