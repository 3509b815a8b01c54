#include "conversion/time_stamp.h"

#include <cstring>

namespace zrl {

namespace {

// The only offset between a record's time field and its ZRL 1 time stamp.
constexpr std::int64_t kOffsetSeconds = 7200;
constexpr std::int64_t kSecondsPerDay = 86400;

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

// Gregorian date of a day counted from 1970-01-01, by whole 400-year eras
// beginning on 1 March, so that the leap day ends an era's year.
CivilDate CivilFromDays(std::int64_t days)
{
    days += 719468; // from 0000-03-01 to 1970-01-01
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 is March
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// a / b rounded down, for a b above 0.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b)
{
    const std::int64_t quotient = a / b;
    return quotient * b > a ? quotient - 1 : quotient;
}

char* WriteDigits(char* out, std::int64_t value, int digits)
{
    for (int k = digits - 1; k >= 0; --k) {
        out[k] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + digits;
}

} // namespace

TimeStamp TimeStampText(std::int32_t seconds)
{
    return TimeStamps().Text(seconds);
}

const TimeStamp& TimeStamps::Text(std::int32_t seconds)
{
    // "yyyy-dd-mm-" is 11 characters, "hh-mm-" 6 more, then "ss".
    constexpr std::size_t kTimeAt = 11;
    constexpr std::size_t kSecondsAt = 17;
    const std::int64_t total = static_cast<std::int64_t>(seconds) + kOffsetSeconds;
    std::int64_t second = total - minuteStart_;
    if (second < 0 || second >= 60) {
        const std::int64_t minute = FloorDivide(total, 60);
        const std::int64_t day = FloorDivide(total, kSecondsPerDay);
        if (day != day_) {
            const CivilDate date = CivilFromDays(day);
            char* p = WriteDigits(last_.text, date.year, 4);
            *p++ = '-';
            p = WriteDigits(p, date.day, 2);
            *p++ = '-';
            p = WriteDigits(p, date.month, 2);
            *p = '-';
            day_ = day;
        }
        const std::int64_t minuteOfDay = minute - day * (kSecondsPerDay / 60);
        char* p = WriteDigits(last_.text + kTimeAt, minuteOfDay / 60, 2);
        *p++ = '-';
        p = WriteDigits(p, minuteOfDay % 60, 2);
        *p = '-';
        minuteStart_ = minute * 60;
        second = total - minuteStart_;
    }
    // Two digits at once, from a table of them.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930"
                                     "31323334353637383940414243444546474849505152535455565758596061";
    std::memcpy(last_.text + kSecondsAt, kPairs + 2 * second, 2);
    return last_;
}

} // namespace zrl
