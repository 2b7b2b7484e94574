#pragma once
// Clock: the local calendar date the game sees (daily reward, free spin).
// One place so the harness can fix the date: with an override set, every
// caller sees that date until it is cleared. Main thread only.

namespace grove {

struct CalendarDate {
    int year = 1970;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    bool operator==(const CalendarDate&) const = default;
};

class Clock {
  public:
    // Today's local date, or the override when one is set.
    static CalendarDate today();
    // Fixes the date seen from now on. Returns false (and changes nothing)
    // when the date does not exist in the calendar (2026-02-30).
    static bool setOverride(int year, int month, int day);
    static void clearOverride();
    static bool hasOverride();
    // True for a real calendar date (month 1-12, day within the month).
    static bool isValidDate(int year, int month, int day);
};

} // namespace grove
