// Waiting on the DOS clock, run on the virtual clock so that nothing really sleeps: each
// reading of the time moves it on by one hundredth.
#include "viewer/timing.h"

#include "pc/clock.h"
#include "pc/key_codes.h"
#include "pc/keyboard.h"
#include "viewer_fixture.h"

namespace {

// Converts a time of day to hundredths after midnight; for example at(1, 2, 3) is ((1 * 60 + 2) *
// 60 + 3) * 100 = 372300, which the seconds counter expects to read as 3723.
constexpr uint32_t at(uint32_t h, uint32_t m, uint32_t s, uint32_t hundredths = 0) {
    return ((h * 60 + m) * 60 + s) * 100 + hundredths;
}

class TimingTest : public ViewerTest {
  protected:
    // Boots a fresh machine whose clock starts at the given hundredths after midnight, so each
    // test chooses where the wait falls.
    static void start_clock_at(uint32_t time_of_day) {
        pc::MachineConfig config;
        config.clock_start_hundredths = time_of_day;
        pc::boot(config);
    }
};

TEST_F(TimingTest, ZeroTenthsReturnsAtOnce) {
    start_clock_at(at(10, 0, 0));
    const uint64_t before = pc::clock_elapsed();
    delay_tenths(0);
    // A zero wait may still read the clock, and each reading moves it on a hundredth, so one
    // hundredth is allowed.
    EXPECT_LE(pc::clock_elapsed() - before, 1u);
}

TEST_F(TimingTest, TenTenthsLastOneSecondAcrossASecondChange) {
    // The clock starts five hundredths before a second changes, so the one-second wait has to run
    // across that change; the few extra hundredths allowed come from clock readings.
    start_clock_at(at(10, 0, 0, 95));
    const uint64_t before = pc::clock_elapsed();
    delay_tenths(10);
    const uint64_t waited = pc::clock_elapsed() - before;
    EXPECT_GE(waited, 100u);
    EXPECT_LE(waited, 102u);
}

struct ClockCase {
    uint32_t time_of_day;
    uint16_t seconds;
};

class ClockSecondsTest : public TimingTest, public ::testing::WithParamInterface<ClockCase> {};

// The seconds counter restarts at noon: 12:00:00 reads 0 and 13:00:05 reads 3605, the same as
// 1:00:05.
TEST_P(ClockSecondsTest, TwelveHourCounter) {
    start_clock_at(GetParam().time_of_day);
    EXPECT_EQ(clock_seconds(), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Times, ClockSecondsTest,
                         ::testing::Values(ClockCase{at(0, 0, 0), 0}, ClockCase{at(1, 2, 3), 3723},
                                           ClockCase{at(11, 59, 59), 43199}, ClockCase{at(12, 0, 0), 0},
                                           ClockCase{at(13, 0, 5), 3605}, ClockCase{at(23, 59, 59), 43199}));

TEST_F(TimingTest, WaitForKeyAcrossNoonStillEnds) {
    // Half a second before noon the counter drops from 43199 to 0; with no key pushed, the
    // two-second wait must still end and return 0.
    start_clock_at(at(11, 59, 59, 50));
    const uint64_t before = pc::clock_elapsed();
    EXPECT_EQ(wait_key_seconds(2), 0);
    const uint64_t waited = pc::clock_elapsed() - before;
    EXPECT_GE(waited, 150u);
    EXPECT_LE(waited, 320u);
}

TEST_F(TimingTest, WaitForKeyReturnsTheKey) {
    start_clock_at(at(9, 0, 0));
    ASSERT_TRUE(pc::keyboard_push(pc::key_word("Esc")));
    // Esc comes back as 0x1B and PgDn as 0xD8, the value the viewer's exit keys compare against.
    EXPECT_EQ(wait_key_seconds(5), 0x1B);
    ASSERT_TRUE(pc::keyboard_push(pc::key_word("PgDn")));
    EXPECT_EQ(wait_key_seconds(5), 0xD8);
}

}  // namespace
