/*
 * Checks the report text made from failures. DescribeFailure words each kind of exception. It can
 * add the system's reason, and a caller can name the file its own way. ReportText ends a message
 * with a period only when its last byte sorts after ".". It shortens a long message to its
 * beginning and end, around an ellipsis, without splitting a UTF-8 letter.
 */
#include "conversion/errors.h"

#include "test_support.h"

#include <new>

using namespace zrl;

TEST(DescribeFailure, WordsEachKindOfFailure)
{
    // The reason replaces the closing period after a colon, and an error number of 0 leaves the
    // plain wording.
    const FailureWording withReason{.systemReason = true};
    // The fileName hook decides how the file appears in the sentence, here in quotes.
    const FailureWording quoted{.systemReason = true, .fileName = [](const FileError& error) {
                                    return "'" + error.FileName() + "'";
                                }};
    struct Case {
        const char* what;
        std::string described;
    } cases[] = {
        {"file error", DescribeFailure(EFOpenError("in.zrl2", ENOENT))},
        {"file error with the system's reason", DescribeFailure(EFOpenError("in.zrl2", ENOENT), withReason)},
        {"file error without a reason to give", DescribeFailure(EFWriteError("out", 0), withReason)},
        {"file error naming its file its own way", DescribeFailure(EFCreateError("a b", EACCES), quoted)},
        {"conversion error", DescribeFailure(ERangeError())},
        {"list index error", DescribeFailure(EStringListError::OutOfBounds(4))},
        {"allocation", DescribeFailure(std::bad_alloc())},
        {"anything else", DescribeFailure(std::runtime_error("Something broke"))},
    };
    const std::string expected[] = {
        "Cannot open file in.zrl2.",
        "Cannot open file in.zrl2: No such file or directory",
        "Cannot write file out.",
        "Cannot create file 'a b': Permission denied",
        "Range check error.",
        "List index out of bounds (4)",
        "Out of memory.",
        "Something broke.",
    };
    // Cases and expected texts pair by index, so both arrays must keep one order and length.
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(cases[k].described, expected[k]) << cases[k].what;
}

TEST(Messages, AreUtf8AndEndAsTheReportEndsThem)
{
    // A single-byte letter in the field comes out as UTF-8 in the message.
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
    // 150 bytes are kept at each end: the quote and 149 x's, then 120 x's and the 30-byte tail.
    EXPECT_EQ(report, "'" + std::string(149, 'x') + "\u2026" + std::string(120, 'x') + "' is not a valid integer value.");

    // Cuts fall between the bytes of a UTF-8 letter, never inside one.
    for (std::size_t shift = 0; shift < 3; ++shift) {
        // Shifting by 0 to 2 bytes moves the two-byte letters across the fixed cut points.
        const std::string czech = "'" + std::string(shift, 'x') + [] {
            std::string many;
            for (int k = 0; k < 200; ++k)
                many += "č";
            return many;
        }() + "' is not";
        const std::string cut = ReportText(czech);
        // "\xC4" is the first byte of "č", so this finds an ellipsis placed inside a letter.
        EXPECT_EQ(cut.find("\xC4\u2026"), std::string::npos) << shift;
        EXPECT_EQ(cut.find("\u2026\x8D"), std::string::npos) << shift;
    }
    EXPECT_EQ(ReportText(std::string(300, 'a')), std::string(300, 'a') + ".") << "300 bytes are kept whole";
}
