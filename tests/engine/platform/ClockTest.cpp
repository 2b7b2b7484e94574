/*
 * Checks that an override replaces today's date and that impossible dates are refused. The
 * override is shared by the whole process, so the test clears it first and last.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, OverrideFixesTheDateAndRefusesImpossibleDates) {
    grove::Clock::clearOverride();
    grove::CalendarDate now = grove::Clock::today();
    EXPECT_TRUE(grove::Clock::isValidDate(now.year, now.month, now.day));

    EXPECT_TRUE(grove::Clock::setOverride(2024, 2, 29));
    EXPECT_EQ(grove::Clock::today(), (grove::CalendarDate{2024, 2, 29}));
    struct {
        int y, m, d;
    } bad[] = {{2023, 2, 29}, {2026, 4, 31}, {2026, 13, 1},
               {2026, 0, 10}, {2026, 1, 0},  {1900, 2, 29}};
    for (auto b : bad) {
        EXPECT_FALSE(grove::Clock::setOverride(b.y, b.m, b.d)) << b.y << "-" << b.m << "-" << b.d;
    }
    // A refused date leaves the earlier override standing. 1900 is among them because a century is
    // a leap year only when 400 divides it.
    EXPECT_EQ(grove::Clock::today(), (grove::CalendarDate{2024, 2, 29}));
    grove::Clock::clearOverride();
    EXPECT_FALSE(grove::Clock::hasOverride());
}

} // namespace
