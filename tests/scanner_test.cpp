#include "conversion/scanner.h"

#include "test_support.h"

#include <optional>
#include <vector>

using namespace zrl;
using zrltest::ExpectError;

TEST(Scanner, NameValueAndRestOfTheFirstElement)
{
    struct Case {
        std::string_view s, name, value, rest;
    } cases[] = {
        {"<world><a>1</a></world>", "world", "<a>1</a>", ""},
        {"</events>", "/events", "</events>", "</events>"},
        {"<events>", "events", "<events>", "<events>"},
        {"<buy><t>5</t><p>A</p></buy>", "buy", "<t>5</t><p>A</p>", ""},
        {"<t>5</t><p>A</p>", "t", "5", "<p>A</p>"},
        {"<p>A</p>", "p", "A", ""},
        {"\t<a>1</a>", "a", "1", ""},      // characters before the first "<" are passed over
        {"<a><a>1</a></a>", "a", "<a>1", "</a>"}, // the first closing tag ends the element
        {"<a></a>", "a", "", ""},
        {"<a>x</a> tail", "a", "x", " tail"},
        {"<a>1</a><b>2</b>", "a", "1", "<b>2</b>"},
        {"<a>1 > 0</a>", "a", "1 > 0", ""},
        {"<><x></>", "", "<x>", ""},      // an empty name, closed by "</>"
        {"<a>1</a", "a", "<a>1</a", "<a>1</a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElementName(c.s), c.name) << c.s;
        EXPECT_EQ(ElementValue(c.s), c.value) << c.s;
        EXPECT_EQ(ElementRest(c.s), c.rest) << c.s;
    }
}

TEST(Scanner, ClosingTagIsFoundWhereverItStands)
{
    // Tags before, across and after the sixteen-byte steps of the search.
    for (std::size_t length = 0; length < 48; ++length) {
        const std::string content = std::string(length, 'x') + "</b><a/a></";
        const std::string s = "<a>" + content + "</a>tail";
        EXPECT_EQ(ElementValue(s), content) << length;
        EXPECT_EQ(ElementRest(s), "tail") << length;
        EXPECT_EQ(ElementValue(s.substr(0, s.size() - 5)), s.substr(0, s.size() - 5)) << "cut short: " << length;
    }
}

TEST(Scanner, GivesTheTextBackWhenNoElementIsFound)
{
    struct Case {
        std::string_view s, name; // value and rest are s itself
    } cases[] = {
        {"abc", "abc"},
        {"abc<", "abc<"},  // the only "<" is the last character
        {"<", "<"},
        {"<abc", "<abc"},  // no ">"
        {"<a x='1'>v</a>", "a x='1'"}, // an attribute becomes part of the name
        {"x>y<a>1</a>", ""}, // the ">" before the first "<" makes the name empty; "</>" is absent
        {"<a>1</b>", "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElementName(c.s), c.name) << c.s;
        EXPECT_EQ(ElementValue(c.s), c.s) << c.s;
        EXPECT_EQ(ElementRest(c.s), c.s) << c.s;
    }
}

TEST(Scanner, EmptyTextRaisesRangeError)
{
    ExpectError<ERangeError>([] { ElementName(""); }, "Range check error");
    ExpectError<ERangeError>([] { ElementValue(""); }, "Range check error");
    ExpectError<ERangeError>([] { ElementRest(""); }, "Range check error");
}

TEST(ReadFields, TakesChildrenByPosition)
{
    std::string_view fields[3];
    ReadFields("<cfd><t>0</t><a>P</a><b>Q</b><c>extra</c></cfd>", fields);
    EXPECT_EQ(fields[0], "0");
    EXPECT_EQ(fields[1], "P");
    EXPECT_EQ(fields[2], "Q");

    // Text between children is passed over.
    ReadFields("<x> <t>1</t> , <u>2</u>\t<v>3</v></x>", fields);
    EXPECT_EQ(fields[2], "3");

    // An element over several lines: every field is the line itself.
    const std::string_view open = "<buy><t>1</t>";
    ReadFields(open, fields);
    for (std::string_view field : fields)
        EXPECT_EQ(field, open);
}

TEST(ReadFields, AgreesWithElementValueAndRestTakenInTurn)
{
    const std::string longField(100, 'x');
    const std::string_view lines[] = {
        "<x><t>1</t><u>2</u></x>",
        "<x><t>1</t><u>2</u></x>tail",
        "<x><x>1</x><u>2</u></x>",        // a child named as the element ends it early
        "<x><t>1<2</t><u>3</u></x>",      // a "<" in a field
        "<x><t>1</u><u>2</u></x>",        // a child closed by another name
        "<x><t>1</t><u>2</u>",            // the element is not closed
        "<x><t>1</t></x><u>2</u></x>",    // closed before the second child
        "<x><t>1</t><u>2</u></x><x>",
        "</x><t>1</t><u>2</u></x>",       // a name that begins with "/"
        "<x><t>1</t></t><u>2</u></x>",
        "<x<y><t>1</t><u>2</u></x<y>",    // a "<" in the name
        "<x>< t>1</ t><u>2</u></x>",
        "<x><t>></t><u>2</u></x>",
        "<x><t></t><u></u></x>",
        "<x><>1</><u>2</u></x>",          // an empty child name
        "x<x><t>1</t><u>2</u></x>",       // text before the element
        "<x>\t<t>1</t> <u>2</u></x>",
        "<x><t>1</t><u>2</u></x",
        "<x><t>1</t><u>2</u></x >",
    };
    std::vector<std::string_view> cases(std::begin(lines), std::end(lines));
    const std::string withLongField = "<x><t>" + longField + "</t><u>2</u></x>";
    cases.push_back(withLongField);

    // The fields, or nothing when the reading ran out of text.
    using Fields = std::optional<std::vector<std::string_view>>;
    const auto read = [](std::string_view line) -> Fields {
        std::vector<std::string_view> fields(2);
        try {
            ReadFields(line, fields);
        } catch (const ERangeError&) {
            return std::nullopt;
        }
        return fields;
    };
    const auto readInTurn = [](std::string_view line) -> Fields {
        std::vector<std::string_view> fields;
        try {
            std::string_view t = ElementValue(line);
            for (int j = 0; j < 2; ++j) {
                fields.push_back(ElementValue(t));
                t = ElementRest(t);
            }
        } catch (const ERangeError&) {
            return std::nullopt;
        }
        return fields;
    };
    const auto tryRead = [](std::string_view line) -> Fields {
        std::vector<std::string_view> fields(2);
        return TryReadFields(line, fields) ? Fields(fields) : std::nullopt;
    };
    for (std::string_view line : cases) {
        EXPECT_EQ(read(line), readInTurn(line)) << line;
        EXPECT_EQ(tryRead(line), readInTurn(line)) << line;
    }
}

TEST(ReadFields, TooFewChildrenRaiseRangeError)
{
    std::string_view fields[3];
    ExpectError<ERangeError>([&] { ReadFields("<ret><t>0</t><a>P</a></ret>", fields); }, "Range check error");
    ExpectError<ERangeError>([&] { ReadFields("<ret></ret>", fields); }, "Range check error");
    EXPECT_FALSE(TryReadFields("<ret><t>0</t><a>P</a></ret>", fields));
    EXPECT_FALSE(TryReadFields("", fields));
}
