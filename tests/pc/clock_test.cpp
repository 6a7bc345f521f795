// The virtual clock: still while nobody reads it, one hundredth per reading, moved on
// by the host, wrapping at midnight.
#include "pc/clock.h"

#include <gtest/gtest.h>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/registers.h"

namespace {

constexpr uint32_t at(int h, int m, int s, int hundredths) {
    return uint32_t(((h * 60 + m) * 60 + s) * 100 + hundredths);
}

struct Time {
    uint8_t h, m, s, c;
    bool operator==(const Time&) const = default;
};

Time dos_time() {
    Time t{};
    pc::dos_get_time(t.h, t.m, t.s, t.c);
    return t;
}

TEST(VirtualClock, AcrossNoonAndMidnight) {
    struct Case {
        uint32_t start;
        Time first, second;
    };
    const Case cases[] = {
        {at(11, 59, 59, 99), {11, 59, 59, 99}, {12, 0, 0, 0}},
        {at(23, 59, 59, 99), {23, 59, 59, 99}, {0, 0, 0, 0}},
        {at(0, 0, 0, 0), {0, 0, 0, 0}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        pc::MachineConfig config;
        config.clock_start_hundredths = c.start;
        pc::boot(config);
        EXPECT_EQ(dos_time(), c.first);
        EXPECT_EQ(dos_time(), c.second);
    }
}

TEST(VirtualClock, StandsStillUntilReadAndMovesOnlyForward) {
    pc::MachineConfig config;
    config.clock_start_hundredths = at(23, 59, 0, 0);
    pc::boot(config);
    EXPECT_TRUE(pc::clock_is_virtual());
    EXPECT_EQ(pc::clock_elapsed(), 0u);
    EXPECT_EQ(pc::clock_elapsed(), 0u) << "looking at the elapsed time is not a reading";
    pc::clock_advance_to(6000 + 50);  // a minute and a half second later
    EXPECT_EQ(pc::clock_read(), at(0, 0, 0, 50));
    EXPECT_EQ(pc::clock_elapsed(), 6051u);
    pc::clock_advance_to(10);
    EXPECT_EQ(pc::clock_elapsed(), 6051u) << "never back";

    pc::Registers r;
    r.ax = 0x2C00;
    pc::raise_interrupt(0x21, r);
    EXPECT_EQ(r.cx, 0x0000);       // 00:00
    EXPECT_EQ(r.dx, 0x0000 | 51);  // 0 seconds, 51 hundredths
}

TEST(RealClock, ReadsTheHostTimeOfDay) {
    pc::MachineConfig config;
    config.virtual_clock = false;
    pc::boot(config);
    EXPECT_FALSE(pc::clock_is_virtual());
    EXPECT_LT(pc::clock_read(), pc::hundredths_per_day);
    pc::clock_advance_to(1000000);
    EXPECT_LT(pc::clock_elapsed(), 1000000u) << "the host cannot push real time";
}

TEST(RealClock, AReadingNeverRepeatsTheOneBefore) {
    // A pause reads the clock until it moves: the reading itself waits for the next
    // hundredth instead of handing back the same time thousands of times.
    pc::MachineConfig config;
    config.virtual_clock = false;
    pc::boot(config);
    uint32_t last = pc::clock_read();
    for (int i = 0; i < 5; ++i) {
        uint32_t now = pc::clock_read();
        EXPECT_NE(now, last);
        last = now;
    }
}

TEST(RealClock, EveryReadingGivesTheHostItsTurn) {
    // A pause that only watches the clock must still let the screen be shown.
    pc::MachineConfig config;
    config.virtual_clock = false;
    pc::boot(config);
    int turns = 0;
    pc::set_idle_hook([&] { ++turns; });
    pc::Registers r;
    for (int i = 0; i < 3; ++i) {
        r.ax = 0x2C00;
        pc::raise_interrupt(0x21, r);
    }
    EXPECT_EQ(turns, 3);
    pc::set_idle_hook(nullptr);
    pc::clock_read();
    EXPECT_EQ(turns, 3);

    // The virtual clock never waits for real, so it has nothing to hand over.
    config.virtual_clock = true;
    pc::boot(config);
    pc::set_idle_hook([&] { ++turns; });
    pc::clock_read();
    EXPECT_EQ(turns, 3);
    pc::set_idle_hook(nullptr);
}

}  // namespace
