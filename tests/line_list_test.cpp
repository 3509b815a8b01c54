/*
 * Tests LineList, the indexed list of lines the conversion reads and writes, against a plain
 * vector of strings that each test keeps in step with it. The helpers read a list both by index
 * and through a LineCursor started at many lines, so every edit is checked for each way a line can
 * be reached. The cases cover bounds errors, and edits on lists filled by Append or by SetText.
 * They also cover views that must stay valid while the list grows, change notices batched by
 * BeginChanges and EndChanges, splitting text at CR, LF, CR LF and NUL, and CleanLeadingSpaces
 * cutting only the lines present when it runs.
 */
#include "conversion/line_list.h"
#include "conversion/line_source.h"

#include "test_support.h"

#include <functional>

using namespace zrl;
using zrltest::ExpectError;
using zrltest::Fill;
using zrltest::LinesOf;
using Lines = std::vector<std::string>;

namespace {

// The lines as a cursor from line first hands them out.
Lines ReadFrom(const LineList& list, std::int32_t first)
{
    Lines lines;
    LineCursor cursor(list, first);
    // A cursor's starting index is expected to be clamped to Count, so a cursor asked to start
    // past the end starts at the end and hands out nothing.
    EXPECT_EQ(cursor.Index(), std::min(first, list.Count()));
    for (std::string_view line; cursor.Next(line);)
        lines.emplace_back(line);
    return lines;
}

// Every line of list is expected, whether asked for by index or read by a
// cursor from any line on.
void ExpectLines(const LineList& list, const Lines& expected, const std::string& what)
{
    ASSERT_EQ(list.Count(), static_cast<std::int32_t>(expected.size())) << what;
    EXPECT_EQ(LinesOf(list), expected) << what;
    // The step grows with first, so a short list is read from every line and a long one from a
    // spread of lines: first runs 0, 1, 2, 3, 5, 7, 10, 14, 19, and so on. Count itself is read
    // only when a step lands on it.
    for (std::int32_t first = 0; first <= list.Count(); first += 1 + first / 3)
        EXPECT_EQ(ReadFrom(list, first), Lines(expected.begin() + first, expected.end())) << what << " from " << first;
}

} // namespace

// Each error message carries the index it was given. SetLine is refused at Count, while InsertLine
// is tried one further, at 3.
TEST(LineList, IndexOutsideTheListRaisesListIndexError)
{
    LineList list;
    ExpectError<EStringListError>([&] { list.Line(0); }, "List index out of bounds (0)");
    Fill(list, {"a", "b"});
    ExpectError<EStringListError>([&] { list.Line(-1); }, "List index out of bounds (-1)");
    ExpectError<EStringListError>([&] { list.Line(2); }, "List index out of bounds (2)");
    ExpectError<EStringListError>([&] { list.SetLine(2, "x"); }, "List index out of bounds (2)");
    ExpectError<EStringListError>([&] { list.InsertLine(3, "x"); }, "List index out of bounds (3)");
    ExpectError<EStringListError>([&] { list.InsertLine(-1, "x"); }, "List index out of bounds (-1)");
    // None of the refused calls may change the list.
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a", "b"}));
}

// Edits on lists that hold lines of every kind a list keeps: short ones,
// long ones, lines with a CR, an LF or a NUL in them, empty ones, in lists
// read from text and appended to, long enough for a line to be found by a
// walk of many others.
TEST(LineList, EditsKeepTheOtherLinesInPlace)
{
    using Edit = std::function<void(LineList&, Lines&)>;
    // Each of these builders makes an edit that applies the same change to the list and to the
    // vector, so the vector always holds what the list should.
    const auto set = [](std::int32_t i, std::string s) -> Edit {
        return [=](LineList& list, Lines& lines) {
            list.SetLine(i, s);
            lines[static_cast<std::size_t>(i)] = s;
        };
    };
    const auto insert = [](std::int32_t i, std::string s) -> Edit {
        return [=](LineList& list, Lines& lines) {
            list.InsertLine(i, s);
            lines.insert(lines.begin() + i, s);
        };
    };
    const auto append = [](std::string s) -> Edit {
        return [=](LineList& list, Lines& lines) {
            list.Append(s);
            lines.push_back(s);
        };
    };
    const std::string longLine(3000, 'L');
    // The explicit length of 10 keeps the NUL and the e after it. A literal alone would stop at
    // the NUL. These lines go in by Append, InsertLine and SetLine, so they must come back whole.
    const std::string withBreaks("a\r\nb\rc\nd\0e", 10);
    const struct {
        const char* what;
        std::vector<Edit> edits;
    } cases[] = {
        {"short lines", {set(1, "B"), insert(0, "first"), insert(4, "middle"), insert(0, ""), append("last")}},
        {"a line set twice, and long ones", {set(70, "once"), set(70, "twice"), set(3, longLine), set(4, "")}},
        {"inserted before and after marks", {insert(64, "at a mark"), insert(63, "before it"), insert(129, "later"),
                                             insert(0, "top"), set(65, "set after inserts")}},
        {"lines of every kind appended", {append(longLine), append(withBreaks), append(""), append("\n"),
                                          append(std::string(1, '\0')), append("after"), insert(1, withBreaks),
                                          set(2, "short again")}},
        {"long and odd lines set and inserted", {set(10, longLine), insert(11, withBreaks), set(12, withBreaks),
                                                 insert(200, longLine), set(0, "\r")}},
    };
    // Each case runs twice: on a list built by Append, and on one read from text by SetText.
    for (const bool read : {false, true}) {
        for (const auto& c : cases) {
            // 200 lines: every tenth long, every seventh empty.
            Lines lines;
            for (int k = 0; k < 200; ++k)
                lines.push_back(k % 7 == 0 ? "" : k % 10 == 0 ? std::string(static_cast<std::size_t>(1500 + k), 'x') : "line " + std::to_string(k));
            LineList list;
            if (read) {
                std::string text;
                for (std::size_t k = 0; k < lines.size(); ++k)
                    text += lines[k] + (k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\n" : "\r");
                list.SetText(text);
            } else {
                Fill(list, lines);
            }
            for (const Edit& edit : c.edits)
                edit(list, lines);
            // The label names the case and how the list was filled, so a failure shows which of
            // the ten runs broke.
            ExpectLines(list, lines, std::string(c.what) + (read ? ", read" : ", appended"));
        }
    }
}

TEST(LineList, LinesStayValidWhileTheListGrows)
{
    LineList list;
    list.Append("kept");
    const std::string_view first = list.Line(0);
    for (int i = 0; i < 100000; ++i)
        list.Append("some longer line number " + std::to_string(i));
    list.SetLine(1, list.Line(0)); // a line set from the list itself
    const std::string_view replaced = list.Line(2);
    list.SetLine(2, "new");
    list.InsertLine(0, "inserted");
    EXPECT_EQ(first, "kept");
    // The bytes of a replaced line are expected to outlive the SetLine for the views already taken
    // of it.
    EXPECT_EQ(replaced, "some longer line number 1") << "a line replaced stays for the views of it";
    EXPECT_EQ(list.Line(2), "kept");
    EXPECT_EQ(list.Line(3), "new");
    // The insert at 0 shifts every line by one. The line "99999", appended as the 100001st line at
    // index 100000, is now at 100001.
    EXPECT_EQ(list.Line(100001), "some longer line number 99999");

    LineList taken;
    taken.TakeOver(list);
    // Taking over itself must leave the list whole: 1 kept line, 100000 appended and 1 inserted
    // give 100002.
    taken.TakeOver(taken);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(taken.Count(), 100002);
    EXPECT_EQ(first, "kept") << "the lines taken over are the same";
}

TEST(LineList, ViewerIsToldOnceWhenTheOutermostBatchCloses)
{
    LineList list;
    int told = 0;
    // The listener only counts notices, so each expectation below is the number of notices so far.
    list.SetChangeListener([&] { ++told; });
    list.Append("a");
    EXPECT_EQ(told, 1) << "told at once outside a batch";

    list.BeginChanges();
    // Batches nest. Only the EndChanges that closes the outermost one sends a notice.
    list.BeginChanges();
    list.Append("b");
    list.SetLine(0, "A");
    list.EndChanges();
    EXPECT_EQ(told, 1) << "not told while a batch is open";
    list.EndChanges();
    EXPECT_EQ(told, 2);

    list.BeginChanges();
    list.EndChanges();
    EXPECT_EQ(told, 2) << "a batch without changes tells nothing";

    list.SetText("x\ny");
    // SetText sends one notice however many lines it reads.
    EXPECT_EQ(told, 3) << "reading is one change";
    CleanLeadingSpaces(list);
    EXPECT_EQ(told, 4) << "cleaning is one change";

    LineList other;
    int otherTold = 0;
    other.SetChangeListener([&] { ++otherTold; });
    other.Append("z");
    // TakeOver notifies both lists: the one taking over, and the one taken from as it is emptied,
    // which takes otherTold from 1 to 2.
    list.TakeOver(other);
    EXPECT_EQ(told, 5);
    EXPECT_EQ(otherTold, 2) << "the list taken from is emptied";
}

TEST(LineList, SplitsTextAtCrLfCrLfAndNul)
{
    struct Case {
        std::string_view bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\n\nc\r", {"a", "b", "", "c"}},
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},             // a break at the very end gives no empty last line
        {"a\n\r", {"a", ""}},       // LF CR: a line, then an empty one
        {"a\r\rb", {"a", "", "b"}}, // lone CRs
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {std::string_view("a\0b", 3), {"a"}}, // NUL ends the contents
        {std::string_view("\0a", 2), {}},
        {std::string_view("a\r\0b", 4), {"a"}},
        {"  x\ty \r\n", {"  x\ty "}},
    };
    for (const Case& c : cases) {
        LineList list;
        // The list holds a line before SetText, so each case also shows that reading replaces what
        // was there.
        list.Append("old");
        list.SetText(c.bytes);
        EXPECT_EQ(LinesOf(list), c.lines) << testing::PrintToString(std::string(c.bytes));
        // Appending after the read checks that the new line lands at the end, including after a
        // read that gave no lines.
        list.Append("appended");
        EXPECT_EQ(list.Line(list.Count() - 1), "appended") << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(LineList, SplitsLongLinesWhereverTheirBreaksStand)
{
    // Breaks before, on and after the sixteen-byte steps of the search, and
    // lines about as long as one whose length a list notes.
    std::vector<std::size_t> lengths;
    // Every length from 1 to 39 puts the breaks at each offset within two sixteen-byte steps and
    // beyond.
    for (std::size_t length = 1; length < 40; ++length)
        lengths.push_back(length);
    for (std::size_t length = 1020; length < 1030; ++length)
        lengths.push_back(length);
    for (const std::size_t length : lengths) {
        const std::string line(length, 'x');
        // LF CR is one break followed by a lone CR, which ends an empty line. That is why this
        // kind adds an empty expected line after each line.
        for (std::string_view lineBreak : {"\r\n", "\n", "\r", "\n\r"}) {
            std::string text;
            Lines expected;
            // Enough lines for several marks.
            for (int k = 0; k < 70; ++k) {
                text += line + std::string(lineBreak);
                expected.push_back(line);
                if (lineBreak == "\n\r")
                    expected.push_back("");
            }
            // The last two lines are joined by a lone CR and the text ends with no break, so the
            // final line has no terminator.
            text += line + "\r" + line;
            expected.insert(expected.end(), {line, line});
            LineList list;
            list.SetText(text);
            ExpectLines(list, expected, std::to_string(length) + " " + testing::PrintToString(std::string(lineBreak)));
        }
    }
}

// Cleaning cuts the leading spaces of the lines the list has; lines added
// or set later keep theirs, and lines inserted before cleaned ones leave
// them cleaned.
TEST(LineList, CleaningCutsTheLinesItFinds)
{
    const std::string longLine = std::string(40, ' ') + std::string(2000, 'y');
    for (const bool read : {false, true}) {
        LineList list;
        Lines lines;
        for (int k = 0; k < 150; ++k)
            lines.push_back(std::string(static_cast<std::size_t>(k % 20), ' ') + (k % 50 == 0 ? longLine : "x"));
        if (read) {
            std::string text;
            for (const std::string& line : lines)
                text += line + "\n";
            list.SetText(text);
        } else {
            Fill(list, lines);
        }
        list.SetLine(5, "   set before");
        // Only spaces are cut, so this line keeps its CR: it is expected as "\r kept apart".
        list.Append("  \r kept apart");
        list.Append("  the last one cleaned");
        CleanLeadingSpaces(list);
        list.Append("  appended after");
        list.SetLine(7, "  set after");
        list.InsertLine(3, "  inserted after");

        Lines expected;
        for (const std::string& line : lines)
            expected.push_back(line.substr(line.find_first_not_of(' ')));
        expected[5] = "set before";
        expected.push_back("\r kept apart");
        expected.push_back("the last one cleaned");
        expected.push_back("  appended after");
        expected[7] = "  set after";
        expected.insert(expected.begin() + 3, "  inserted after");
        ExpectLines(list, expected, read ? "read" : "appended");
    }
}
