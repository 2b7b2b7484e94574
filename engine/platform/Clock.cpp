/*
 * Answers the local calendar date from one optional slot shared by the whole process. While the
 * slot is filled today() returns it; otherwise the system time is converted to local time. A date
 * that fails the calendar check leaves an earlier override in place.
 */
#include "engine/platform/Clock.h"

#include <ctime>
#include <optional>

namespace grove {

namespace {

std::optional<CalendarDate>& overrideDate() {
    static std::optional<CalendarDate> date;
    return date;
}

} // namespace

CalendarDate Clock::today() {
    if (overrideDate()) return *overrideDate();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool Clock::isValidDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // February gains its 29th day in 2000 and 2024, but not in 1900.
    int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

bool Clock::setOverride(int year, int month, int day) {
    if (!isValidDate(year, month, day)) return false;
    overrideDate() = CalendarDate{year, month, day};
    return true;
}

void Clock::clearOverride() {
    overrideDate().reset();
}

bool Clock::hasOverride() {
    return overrideDate().has_value();
}

} // namespace grove
