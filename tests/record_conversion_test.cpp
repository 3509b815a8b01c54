/*
 * Tests the conversion of a record of XML-like lines into the lines the output takes. A record is
 * a declaration, then <record>, a world line, <events>, the event lines, </events> and </record>.
 * A run writes a three-line header from the world line, then one create_hq line per headquarters
 * kept, then one line per known event, and writes name=value pairs to a second output. Attempt
 * runs each case on a LineList and also streams the same lines as a CR LF file through
 * zrltest::StreamRun, 7 bytes and then a whole chunk at a time. It demands the same outcome from
 * all three, whether the run succeeds, returns false or raises. The cases check where a run stops,
 * which error and message it raises, and which lines are already written when it fails.
 */
#include "conversion/record_conversion.h"

#include "conversion_runs.h"
#include "records.h"
#include "test_support.h"

#include <optional>

using namespace zrl;
using zrltest::ExpectError;
using zrltest::Fill;
using zrltest::LinesOf;
using Lines = std::vector<std::string>;
using zrltest::kDeclaration;
using zrltest::World;

namespace {

Lines Header(const std::string& hqCount)
{
    // The header is the world fields with the headquarters count as it stands, then a create_world
    // line, then an empty line.
    return {"1970-01-01-02-00-00; Alfa; " + hqCount + "; D; E; G;", "1970-01-01-02-00-00; create_world; Mapa;", ""};
}

// kHeader is the header of a record whose count is "0": the output of a run with no headquarters
// and no events.
const Lines kHeader = Header("0");

Lines Record(const Lines& body, const std::string& hqCount = "0")
{
    // The body goes between the <events> line, at index 3, and </events>, so the first body line
    // is always index 4.
    Lines lines = {kDeclaration, "<record>", World(hqCount), "<events>"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("</events>");
    lines.push_back("</record>");
    return lines;
}

Lines WithHeader(const Lines& converted, const std::string& hqCount = "0")
{
    // The header lines come first, then the converted lines in the order given.
    Lines lines = Header(hqCount);
    lines.insert(lines.end(), converted.begin(), converted.end());
    return lines;
}

std::string Chq(const std::string& name, const std::string& time = "0")
{
    // A chq line with children t, n, p and q, where p and q are the name with P or Q in front.
    return "<chq><t>" + time + "</t><n>" + name + "</n><p>P" + name + "</p><q>Q" + name + "</q></chq>";
}

std::string CreateHq(const std::string& name)
{
    // The output puts q before p: for a chq with p 12 and q 3, the line reads "...; 3; 12;".
    return "1970-01-01-02-00-00; create_hq; " + name + "; Q" + name + "; P" + name + ";";
}

// One run on the lines given, with what it left behind. The same lines,
// streamed as a file with CR LF line ends, a few bytes or a whole chunk at a
// time, must come to the same.
struct Attempt {
    explicit Attempt(const Lines& lines) { Fill(input, lines); }

    bool Convert()
    {
        // The file is built from the input before the conversion runs, because the conversion cuts
        // leading spaces in the input list itself.
        std::string file;
        for (const std::string& line : LinesOf(input))
            file += line + "\r\n";
        const zrltest::RunResult streamed = zrltest::StreamRun(file, 7);
        // A 7-byte chunk and the reader's own chunk size must give the same outcome, so no result
        // depends on where a chunk ends.
        EXPECT_EQ(zrltest::StreamRun(file, LineReader::kChunkSize), streamed) << "whatever the chunk";
        try {
            const bool converted = conversion.ConvertRecord();
            EXPECT_EQ(zrltest::Outcome(converted, conversion, output, pairs), streamed) << "streamed alike";
            return converted;
        } catch (const Error&) {
            EXPECT_EQ(zrltest::Outcome(std::nullopt, conversion, output, pairs), streamed) << "streamed alike";
            throw;
        }
    }

    // Runs the conversion, which must raise E with message and stop at line.
    template <class E>
    void ExpectStop(std::string_view message, std::optional<std::int32_t> line)
    {
        // ExpectError checks both the type and the message. StoppedAt is checked afterward, so it
        // holds the line of the failed run.
        ExpectError<E>([&] { Convert(); }, message);
        EXPECT_EQ(conversion.StoppedAt(), line);
    }

    LineList input;
    LineList output;
    LineList pairs;
    // conversion is declared after the three lists so that they are built before it binds to them.
    RecordConversion conversion{input, output, pairs};
};

} // namespace

TEST(ConvertRecord, WorldLineGivesTheHeader)
{
    // An empty body gives only the header, a count of 0, no stop line and no pairs.
    Attempt run(Record({}));
    EXPECT_TRUE(run.Convert());
    EXPECT_EQ(LinesOf(run.output), kHeader);
    EXPECT_EQ(run.conversion.hqCount(), 0);
    EXPECT_EQ(run.conversion.StoppedAt(), std::nullopt);
    EXPECT_EQ(run.pairs.Count(), 0);
}

// Each of the four prologue lines is checked exactly, and the first one that fails makes the run
// return false with StoppedAt set to that line. The header is written once the world line is read,
// so it is already out only when the <events> line fails.
TEST(ConvertRecord, PrologueChecksGiveFalseAndTheLine)
{
    struct Case {
        const char* what;
        std::int32_t line;
        std::string replacement;
        bool headerWritten;
    } cases[] = {
        {"single quotes", 0, "<?xml version='1.0' encoding='windows-1250'?>", false},
        {"another encoding", 0, R"(<?xml version="1.0" encoding="utf-8"?>)", false},
        {"trailing space", 1, "<record> ", false},
        {"tab before", 1, "\t<record>", false},
        {"another name", 2, "<worlds><a>0</a></worlds>", false},
        {"an attribute", 2, "<world id='1'><a>0</a></world>", false},
        {"empty-element tag", 3, "<events/>", true},
        {"blank declaration", 0, "", false},
        {"blank record line", 1, "", false},
        {"blank world line", 2, "   ", false},
        {"blank events line", 3, "", true},
    };
    for (const Case& c : cases) {
        Lines lines = Record({});
        // Exactly one prologue line is replaced, so each case fails on the line it names.
        lines[static_cast<std::size_t>(c.line)] = c.replacement;
        Attempt run(lines);
        EXPECT_FALSE(run.Convert()) << c.what;
        EXPECT_EQ(run.conversion.StoppedAt(), c.line) << c.what;
        EXPECT_EQ(LinesOf(run.output), c.headerWritten ? kHeader : Lines{}) << c.what;
    }
}

TEST(ConvertRecord, LeadingSpacesAreCleanedAndShownCleaned)
{
    Lines lines = Record({"  <note>x</note>", "\t<note>tab</note>"});
    lines[1] = "  <record>";
    // The added line of spaces sits at index 8, after </record>, and is still cut to empty.
    lines.push_back("      ");
    Attempt run(lines);
    EXPECT_TRUE(run.Convert());
    EXPECT_EQ(run.input.Line(1), "<record>");
    EXPECT_EQ(run.input.Line(4), "<note>x</note>");
    // A tab is not a space, so the tab line keeps its indent.
    EXPECT_EQ(run.input.Line(5), "\t<note>tab</note>"); // only spaces go
    EXPECT_EQ(run.input.Line(8), "");

    Lines failing = {" bad", "  <record>"};
    Attempt failed(failing);
    EXPECT_FALSE(failed.Convert());
    EXPECT_EQ(LinesOf(failed.input), (Lines{"bad", "<record>"}));
}

TEST(CleanLeadingSpaces, CutsRunsOfEveryLength)
{
    // Runs shorter and longer than the sixteen bytes looked at in one step.
    Lines lines;
    for (std::size_t spaces = 0; spaces < 40; ++spaces) {
        lines.push_back(std::string(spaces, ' ') + "x " + std::string(spaces, ' '));
        lines.push_back(std::string(spaces, ' '));
    }
    Attempt run(lines);
    CleanLeadingSpaces(run.input);
    for (std::size_t spaces = 0; spaces < 40; ++spaces) {
        // Only leading spaces go. Each "x " line keeps its trailing run, and each line of spaces
        // alone becomes empty.
        EXPECT_EQ(run.input.Line(static_cast<std::int64_t>(2 * spaces)), "x " + std::string(spaces, ' ')) << spaces;
        EXPECT_EQ(run.input.Line(static_cast<std::int64_t>(2 * spaces + 1)), "") << spaces;
    }
}

TEST(ConvertRecord, BlankLinesArePassedOver)
{
    // Blank lines, including "  " once cleaned, are passed over both among the chq and rhq lines
    // and among the events.
    Lines lines = Record({"", Chq("A"), "  ", "<rhq><t>0</t></rhq>", "", Chq("B"), "", "<mov><t>0</t><a>1</a><b>2</b><c>3</c></mov>", ""}, "2");
    // An extra blank line right after <events>, before the first body line.
    lines.insert(lines.begin() + 4, "");
    lines.push_back("");
    Attempt run(lines);
    EXPECT_TRUE(run.Convert());
    // The create_hq lines come out in input order, A then B, while the pairs come out B then A, in
    // the order the backward scan finds them.
    EXPECT_EQ(LinesOf(run.output), WithHeader({CreateHq("A"), CreateHq("B"), "1970-01-01-02-00-00; move; 1; 2; 3;"}, "2"));
    EXPECT_EQ(LinesOf(run.pairs), (Lines{"B=PB", "A=PA"}));
}

TEST(ConvertRecord, RecordsTooShortRaiseListIndexError)
{
    struct Case {
        Lines lines;
        std::string message;
    } cases[] = {
        {{}, "List index out of bounds (0)"},
        {{kDeclaration}, "List index out of bounds (1)"},
        {{kDeclaration, "<record>", World()}, "List index out of bounds (3)"},
        {{kDeclaration, "<record>", World(), "<events>"}, "List index out of bounds (4)"},
        {{kDeclaration, "<record>", World(), "<events>", Chq("A")}, "List index out of bounds (5)"},
        {{kDeclaration, "<record>", World(), "<events>", "<note>x</note>"}, "List index out of bounds (5)"},
        {{kDeclaration, "<record>", World(), "<events>", "<note>x</note>", "", "", "", "", "", "", "", "", "", ""},
         "List index out of bounds (15)"},
    };
    for (const Case& c : cases) {
        Attempt run(c.lines);
        run.ExpectStop<EStringListError>(c.message, std::nullopt);
    }
}

TEST(ConvertRecord, WorldLineErrors)
{
    {
        Lines lines = Record({});
        // Nothing is written before the world line fails.
        lines[2] = "<world><a>0</a><b>Alfa</b><c>0</c><d>D</d><e>E</e><f>0</f><g>G</g></world>";
        Attempt run(lines);
        run.ExpectStop<ERangeError>("Range check error", 2);
        EXPECT_EQ(run.output.Count(), 0);
    }
    {
        Lines lines = Record({});
        lines[2] = World("0", "soon");
        Attempt run(lines);
        run.ExpectStop<EConvertError>("'soon' is not a valid integer value", 2);
        // The time is read first, so a bad time writes nothing.
        EXPECT_EQ(run.output.Count(), 0) << "the time field is read before anything is written";
    }
    {
        Attempt run(Record({}, "many"));
        run.ExpectStop<EConvertError>("'many' is not a valid integer value", 2);
        // The count is written into the header as it stands, and is read as an integer only
        // afterward, so the header is out when "many" fails.
        EXPECT_EQ(LinesOf(run.output), (Lines{"1970-01-01-02-00-00; Alfa; many; D; E; G;", kHeader[1], ""}));
    }
}

TEST(ConvertHeadquarters, LastChqLinesOfTheBlockInInputOrder)
{
    // With a count of 2, the scan back from the end of the block takes C and then B. A is never
    // used, and the rhq line is passed over.
    Attempt run(Record({Chq("A"), "<rhq><t>0</t><n>R</n></rhq>", Chq("B"), Chq("C"), "<buy><t>0</t><a>1</a><b>2</b><c>3</c></buy>"}, "2"));
    EXPECT_TRUE(run.Convert());
    EXPECT_EQ(LinesOf(run.output), WithHeader({CreateHq("B"), CreateHq("C"), "1970-01-01-02-00-00; buy; 1; 2; 3;"}, "2"));
    EXPECT_EQ(LinesOf(run.pairs), (Lines{"C=PC", "B=PB"})); // in the order the backward scan finds them
    EXPECT_EQ(run.conversion.cursor(), 9) << "the </events> line";
}

TEST(ConvertHeadquarters, ChqLineFieldsAndCursor)
{
    Attempt run(Record({"<chq><t>0</t><n>Praha</n><p>12</p><q>3</q></chq>"}, "1"));
    run.conversion.ConvertRecord();
    EXPECT_EQ(run.output.Line(3), "1970-01-01-02-00-00; create_hq; Praha; 3; 12;");
    EXPECT_EQ(LinesOf(run.pairs), (Lines{"Praha=12"}));

    Attempt conversion(Record({Chq("A"), "<buy>", "tail"}, "1"));
    // "<buy>" has no t child, so the whole line is read as the time and fails. The cursor stops
    // there, because the headquarters block ends at the first line that is neither chq nor rhq.
    conversion.ExpectStop<EConvertError>("'<buy>' is not a valid integer value", 5);
    EXPECT_EQ(conversion.conversion.cursor(), 5) << "the first line that is neither chq nor rhq";
}

// Each chq line is read as it passes and only what goes out of it is kept:
// fields as they stand, and lines before the last count never checked.
TEST(ConvertHeadquarters, KeptLinesGoOutAsTheyRead)
{
    struct Case {
        const char* name;
        Lines chq;
        Lines created, pairs;
    } cases[] = {
        {"an = in a field", {Chq("x=y")}, {CreateHq("x=y")}, {"x=y=Px=y"}},
        {"empty fields", {"<chq><t>0</t><n></n><p></p><q></q></chq>"}, {"1970-01-01-02-00-00; create_hq; ; ; ;"}, {"="}},
        {"the rest of the line as every field", {"<chq><t>0</t>xyz</chq>"}, {"1970-01-01-02-00-00; create_hq; xyz; xyz; xyz;"},
         {"xyz=xyz"}},
        {"the rest as every field, longer than a third of the line", {"<chq><t>0</t>Praha, Brno a Plzen</chq>"},
         {"1970-01-01-02-00-00; create_hq; Praha, Brno a Plzen; Praha, Brno a Plzen; Praha, Brno a Plzen;"},
         {"Praha, Brno a Plzen=Praha, Brno a Plzen"}},
        {"a time that does not read, before the last", {Chq("A", "soon"), Chq("B")}, {CreateHq("B")}, {"B=PB"}},
        {"too few fields, before the last", {"<chq><t>0</t></chq>", Chq("B")}, {CreateHq("B")}, {"B=PB"}},
    };
    for (const Case& c : cases) {
        Attempt run(Record(c.chq, "1"));
        EXPECT_TRUE(run.Convert()) << c.name;
        EXPECT_EQ(LinesOf(run.output), WithHeader(c.created, "1")) << c.name;
        EXPECT_EQ(LinesOf(run.pairs), c.pairs) << c.name;
    }
}

TEST(ConvertHeadquarters, CountAtMostZeroConvertsNothing)
{
    // A count of 0 or less, down to the smallest 32-bit value, writes no create_hq line: the
    // output holds only the 3 header lines.
    for (const char* count : {"0", "-1", "-2147483648"}) {
        Attempt run(Record({Chq("A")}, count));
        EXPECT_TRUE(run.Convert()) << count;
        EXPECT_EQ(run.output.Count(), 3) << count;
    }
}

TEST(ConvertHeadquarters, Errors)
{
    {
        // Fewer chq lines than the count: the scan runs off the start of the list.
        Attempt run(Record({Chq("A"), Chq("B")}, "3"));
        // Two chq lines for a count of 3: the scan reads index -1. The lines already written stay,
        // and StoppedAt stays empty.
        run.ExpectStop<EStringListError>("List index out of bounds (-1)", std::nullopt);
        EXPECT_EQ(LinesOf(run.output), WithHeader({CreateHq("A"), CreateHq("B")}, "3")) << "lines converted so far stay";
        EXPECT_EQ(LinesOf(run.pairs), (Lines{"B=PB", "A=PA"}));
    }
    {
        Attempt run(Record({}, "1"));
        run.ExpectStop<EStringListError>("List index out of bounds (-1)", std::nullopt);
    }
    {
        Attempt run(Record({Chq("A"), "<chq><t>0</t><n>B</n><p>1</p></chq>", Chq("C")}, "3"));
        run.ExpectStop<ERangeError>("Range check error", 5);
        EXPECT_EQ(LinesOf(run.output), WithHeader({CreateHq("C")}, "3"));
    }
    {
        Attempt run(Record({Chq("A", "0x"), Chq("B")}, "2"));
        run.ExpectStop<EConvertError>("'0x' is not a valid integer value", 4);
        EXPECT_EQ(LinesOf(run.output), WithHeader({CreateHq("B")}, "2"));
        EXPECT_EQ(LinesOf(run.pairs), (Lines{"B=PB"}));
    }
}

// A pairs output that fails: the line whose pair failed goes out all the
// same, with the lines the scan went through before it.
TEST(ConvertHeadquarters, LineOfAFailedPairGoesOut)
{
    // This output accepts one pair and throws on the second, and its Count gives only the pairs it
    // kept.
    class FailingAtSecondPair final : public LineOutput {
    public:
        std::int32_t Count() const override { return count_; }
        void Append(std::string_view) override
        {
            if (count_ == 1)
                throw EStringListError::CannotInsert();
            ++count_;
        }

    private:
        std::int32_t count_ = 0;
    };
    LineList input;
    Fill(input, Record({Chq("A"), Chq("B"), Chq("C")}, "3"));
    LineList output;
    FailingAtSecondPair pairs;
    ExpectError<EStringListError>([&] { ConvertRecord(input, output, pairs); }, "Unable to insert a line");
    // The scan handles C and then B. B's pair fails, yet B's line still goes out, in input order
    // before C.
    EXPECT_EQ(LinesOf(output), WithHeader({CreateHq("B"), CreateHq("C")}, "3"));
}

TEST(ConvertHeadquarters, ManyLinesKeepTheirOrder)
{
    Lines body;
    Lines expected;
    for (int i = 0; i < 20000; ++i) {
        body.push_back(Chq(std::to_string(i)));
        expected.push_back(CreateHq(std::to_string(i)));
    }
    Attempt run(Record(body, "20000"));
    EXPECT_TRUE(run.Convert());
    EXPECT_EQ(LinesOf(run.output), WithHeader(expected, "20000"));
    // The first pair is the last chq line, because the scan runs backward.
    EXPECT_EQ(run.pairs.Line(0), "19999=P19999");
}

TEST(ConvertEvents, EachKindGivesItsLine)
{
    struct Case {
        std::string event, converted;
    } cases[] = {
        {"<buy><t>1112735948</t><a>X</a><b>Y</b><c>Z</c></buy>", "2005-05-04-23-19-08; buy; X; Y; Z;"},
        {"<att><t>0</t><a>1</a><b>2</b><c>3</c><d>4</d><e>5</e><f>6</f><g>7</g><h>8</h></att>",
         "1970-01-01-02-00-00; attack; 1; 2; 3; 7; 8;"},
        {"<cfd><t>0</t><a>P</a><b>Q</b></cfd>", "1970-01-01-02-00-00; convert_gnd; P; Q;"},
        {"<mov><t>0</t><a>1</a><b>2</b><c>3</c></mov>", "1970-01-01-02-00-00; move; 1; 2; 3;"},
        {"<ret><t>0</t><a>P</a><b>Q</b></ret>", "1970-01-01-02-00-00; retreat; P; Q;"},
        {"<trn><t>0</t><a>1</a><b>2</b><c>3</c></trn>", "1970-01-01-02-00-00; trade; 1; 2; 3;"},
        {"<trb><t>0</t><a>1</a><b>2</b><c>3</c></trb>", "1970-01-01-02-00-00; trade; 1; 2; 3;"},
        // Values are written as they stand, children past the count are not read.
        {"<buy><t> -7200</t><a>a;b</a><b> Y </b><c></c><d>extra</d></buy>", "1970-01-01-00-00-00; buy; a;b;  Y ; ;"},
        {"<cfd><t>$10</t><x>Plze\xF2</x><y>\xE8</y></cfd>", "1970-01-01-02-00-16; convert_gnd; Plze\xF2; \xE8;"},
    };
    for (const Case& c : cases) {
        Attempt run(Record({c.event}));
        EXPECT_TRUE(run.Convert()) << c.event;
        EXPECT_EQ(LinesOf(run.output), WithHeader({c.converted})) << c.event;
    }
}

TEST(ConvertEvents, OtherLinesArePassedOverAndEventsEndsThePhase)
{
    // Unknown tags, plain text, a chq line among the events, upper-case names, attributes and
    // closing tags are all passed over, and nothing after </events> is read.
    Lines lines = Record({"<foo><t>0</t></foo>", "plain text", Chq("late"), "<BUY><t>0</t></BUY>", "<buy x='1'>", "</note>"});
    lines.push_back("anything after the events");
    Attempt run(lines);
    EXPECT_TRUE(run.Convert());
    EXPECT_EQ(LinesOf(run.output), kHeader);

    Attempt empty(Record({}));
    EXPECT_TRUE(empty.Convert());
    // With no events the cursor stops on </events>, at index 4.
    EXPECT_EQ(empty.conversion.cursor(), 4);
}

TEST(ConvertEvents, ErrorsStopAtTheEventLine)
{
    struct Case {
        Lines body;
        std::string message;
        std::int32_t line;
        std::size_t converted; // event lines written before the error
    } cases[] = {
        {{"<ret><t>0</t><a>P</a></ret>"}, "Range check error", 4, 0},
        {{"<buy><t>0</t><a>1</a><b>2</b><c>3</c></buy>", "<att><t>0</t><a>1</a></att>"}, "Range check error", 5, 1},
        {{"<mov><t>12:00</t><a>1</a><b>2</b><c>3</c></mov>"}, "'12:00' is not a valid integer value", 4, 0},
        {{"<trn><t>2147483648</t><a>1</a><b>2</b><c>3</c></trn>"}, "'2147483648' is not a valid integer value", 4, 0},
        // An element over several lines: the whole first line becomes every field.
        {{"<note>x</note>", "<buy><t>0</t>", "<a>1</a></buy>"}, "'<buy><t>0</t>' is not a valid integer value", 5, 0},
    };
    for (const Case& c : cases) {
        Attempt run(Record(c.body));
        if (c.message == "Range check error")
            run.ExpectStop<ERangeError>(c.message, c.line);
        else
            run.ExpectStop<EConvertError>(c.message, c.line);
        // The output holds the header plus the event lines written before the failing one.
        EXPECT_EQ(run.output.Count(), static_cast<std::int32_t>(kHeader.size() + c.converted)) << c.message;
    }

    Lines unended = Record({"<buy><t>0</t><a>1</a><b>2</b><c>3</c></buy>"});
    // Dropping </events> and </record> leaves the buy line last, so the run reads index 5 past the
    // end after writing the buy line.
    unended.resize(unended.size() - 2);
    Attempt run(unended);
    run.ExpectStop<EStringListError>("List index out of bounds (5)", std::nullopt);
    EXPECT_EQ(run.output.Count(), 4) << "lines converted before stay";
}

TEST(ConvertRecord, ASecondRunStartsAfresh)
{
    Attempt run(Record({}, "bad"));
    ExpectError<EConvertError>([&] { run.Convert(); }, "'bad' is not a valid integer value");
    // The same conversion object is used again with new input and a cleared output: it must
    // succeed, and its stop line must be cleared.
    Fill(run.input, Record({}));
    run.output.Clear();
    EXPECT_TRUE(run.Convert());
    EXPECT_EQ(run.conversion.StoppedAt(), std::nullopt);
}
