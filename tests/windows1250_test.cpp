#include "conversion/windows1250.h"

#include "test_support.h"

using namespace zrl;

TEST(Windows1250Decoder, DecodesCzechLettersAndMarksUndefinedBytes)
{
    const Windows1250Decoder decoder;
    EXPECT_EQ(decoder.ToUtf8("Plze\xF2 \x8A\xED\x6D\x6F\x6E \xD8\x65\x68\x6F\xF8"), "Plzeň Šímon Řehoř");
    EXPECT_EQ(decoder.ToUtf8(""), "");
    // 0x81 has no character in windows-1250.
    EXPECT_EQ(decoder.ToUtf8("a\x81" "b"), "a\xEF\xBF\xBD" "b");
}

TEST(Windows1250Decoder, ErrorMessagesAreUtf8)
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

TEST(Windows1250Decoder, LongMessagesKeepTheirBeginningAndEnd)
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
