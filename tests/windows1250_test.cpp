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

TEST(Messages, AreUtf8AndEndAsTheReportEndsThem)
{
    zrltest::ExpectError<EConvertError>([] { throw EConvertError("\x9Atvrt"); }, "'štvrt' is not a valid integer value");
    EXPECT_EQ(ReportText("Range check error"), "Range check error.");
    EXPECT_EQ(ReportText("List index out of bounds (4)"), "List index out of bounds (4)");
    EXPECT_EQ(ReportText("Cannot open file in.zrl2"), "Cannot open file in.zrl2.");
    EXPECT_EQ(ReportText("Cannot open file a."), "Cannot open file a.");
    EXPECT_EQ(ReportText("Cannot open file a-"), "Cannot open file a-"); // "-" sorts before "."
    EXPECT_EQ(ReportText("'č' is not"), "'č' is not.");
    EXPECT_EQ(ReportText("x č"), "x č."); // the last byte of a UTF-8 letter sorts after "."
}

TEST(Messages, LongOnesKeepTheirBeginningAndEnd)
{
    // A time field of 5 MB quoted whole would hold the error report for minutes.
    const std::string field(5 << 20, 'x');
    const std::string report = ReportText(EConvertError(field).what());
    EXPECT_EQ(report, "'" + std::string(149, 'x') + "\u2026" + std::string(120, 'x') + "' is not a valid integer value.");

    // Cuts fall between the bytes of a UTF-8 letter, never inside one.
    const std::string letters = "'" + std::string(400, 'c') + "' is not";
    for (std::size_t shift = 0; shift < 3; ++shift) {
        const std::string czech = "'" + std::string(shift, 'x') + [] {
            std::string many;
            for (int k = 0; k < 200; ++k)
                many += "č";
            return many;
        }() + "' is not";
        const std::string cut = ReportText(czech);
        EXPECT_EQ(cut.find("\xC4\u2026"), std::string::npos) << shift;
        EXPECT_EQ(cut.find("\u2026\x8D"), std::string::npos) << shift;
    }
    EXPECT_EQ(ReportText(std::string(300, 'a')), std::string(300, 'a') + ".") << "300 bytes are kept whole";
}
