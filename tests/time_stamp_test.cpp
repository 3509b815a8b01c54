#include "conversion/time_stamp.h"

#include <gtest/gtest.h>

using namespace zrl;

TEST(TimeStampText, CalendarTimeTwoHoursAfterTheField)
{
    struct Case {
        std::int32_t seconds;
        std::string_view expected; // year-day-month-hour-minute-second
    } cases[] = {
        {0, "1970-01-01-02-00-00"},
        {-7200, "1970-01-01-00-00-00"},
        {-7201, "1969-31-12-23-59-59"},
        {1000000000, "2001-09-09-03-46-40"},
        {1112735948, "2005-05-04-23-19-08"}, // the fifth of April
        {2147483647, "2038-19-01-05-14-07"},
        {-2147483647 - 1, "1901-13-12-22-45-52"},
        {951782400 - 7200, "2000-29-02-00-00-00"}, // 2000 is a leap year
        {-2077747200 - 7200, "1904-29-02-00-00-00"},
        {68169600 - 7200, "1972-29-02-00-00-00"},
        {-1 - 7200, "1969-31-12-23-59-59"},
        {86400 * 365 - 7200, "1971-01-01-00-00-00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string_view(TimeStampText(c.seconds)), c.expected) << c.seconds;
}

TEST(TimeStamps, StampsInTurnEqualSingleStamps)
{
    // Days and minutes change forwards and backwards, within the day and
    // across the limits; a second just before and just after a minute's.
    const std::int32_t times[] = {0, 5, 86399 - 7200, 86400 - 7200, 86400 - 7201, -7201, -7200, 2147483647,
                                  -2147483647 - 1, 1112735948, 1112735949, 1112735948 - 86400, 0, 59, 60, 59,
                                  119, 120, -61, -60, -59, -1, 0, 3599 - 7200, 3600 - 7200, 1112735948 + 7,
                                  1112735948 + 60, 1112735948 + 53};
    TimeStamps stamps;
    for (std::int32_t seconds : times)
        EXPECT_EQ(std::string_view(stamps.Text(seconds)), std::string_view(TimeStampText(seconds))) << seconds;
}
