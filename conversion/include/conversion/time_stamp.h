#pragma once
// The time stamp that begins every ZRL 1 line: TimeStampText for one, and
// TimeStamps, which a conversion keeps to make many quickly.

#include <cstdint>
#include <limits>
#include <string_view>

namespace zrl {

// A time stamp text, held by value so that no line needs an allocation for it.
struct TimeStamp {
    char text[19];
    operator std::string_view() const { return {text, sizeof text}; }
};

// "yyyy-dd-mm-hh-mm-ss" (the day before the month) for the calendar time
// seconds + 7200 seconds after 1970-01-01 00:00:00: Gregorian calendar, days
// of 86400 seconds, no time zone.
TimeStamp TimeStampText(std::int32_t seconds);

// Makes the time stamps of one run as TimeStampText does. The events of a
// record follow each other by seconds, so the last stamp is kept: within its
// minute only the seconds change, within its day only the time.
class TimeStamps {
public:
    // The stamp, valid until the next call. The two digits of the seconds
    // are written last, in one move: copied in one move of two, they are
    // read straight from that write.
    const TimeStamp& Text(std::int32_t seconds);

private:
    std::int64_t day_ = std::numeric_limits<std::int64_t>::min();
    // The second the minute of last_ starts at; far from every time, at first.
    std::int64_t minuteStart_ = std::numeric_limits<std::int64_t>::min() / 2;
    TimeStamp last_ = {};
};

} // namespace zrl
