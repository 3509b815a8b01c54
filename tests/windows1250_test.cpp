#include "conversion/windows1250.h"

#include "test_support.h"

using namespace zrl;

TEST(Windows1250ToUtf8, DecodesCzechLettersAndMarksUndefinedBytes)
{
    EXPECT_EQ(Windows1250ToUtf8("Plze\xF2 \x8A\xED\x6D\x6F\x6E \xD8\x65\x68\x6F\xF8"), "Plzeň Šímon Řehoř");
    EXPECT_EQ(Windows1250ToUtf8(""), "");
    // One, two and three bytes of UTF-8, and the ends of the table.
    EXPECT_EQ(Windows1250ToUtf8("\x7F\xA0\x80\xFF"), "\x7F\u00A0\u20AC\u02D9");
    // 0x81, 0x83, 0x88, 0x90 and 0x98 have no character in windows-1250.
    for (const char* undefined : {"\x81", "\x83", "\x88", "\x90", "\x98"})
        EXPECT_EQ(Windows1250ToUtf8(std::string("a") + undefined + "b"), "a\xEF\xBF\xBD" "b") << undefined;
    // Every byte decodes to a character, and the letters of the records' names too.
    EXPECT_EQ(Windows1250ToUtf8("\x8E\xEF\xE1r \xC8\x65sk\xE9 Bud\xECjovice"), "Žďár České Budějovice");
}
