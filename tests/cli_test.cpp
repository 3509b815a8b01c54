// zrlconv-cli end to end: exit status, output bytes and the standard error line.

#include "cli_runner.h"
#include "conversion/version.h"
#include "records.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <thread>

using zrltest::Contents;
using zrltest::kNoInput;
using Result = zrltest::CliResult;

namespace {

const std::string kExamples = ZRLCONV_EXAMPLES;
const std::string kHint = " (to convert several records: zrlconv-cli --output-dir DIR INPUT...)";

class Cli : public zrltest::CliFolder {
protected:
    // Every file in the folder with its contents, links followed.
    std::vector<std::pair<std::string, std::string>> FolderContents() const
    {
        std::vector<std::pair<std::string, std::string>> files;
        for (const std::string& name : Names())
            files.emplace_back(name, Contents(Path(name)));
        return files;
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(zrltest::PathOf(Path(name))); }
#ifndef _WIN32 // Windows has no named pipes in its file system

    // What a FIFO given as OUTPUT after args carries while the program runs.
    std::string ThroughFifo(std::vector<std::string> args) const
    {
        const std::string fifo = root_ + "/fifo";
        EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::string carried;
        std::thread reader([&] {
            const int fd = open(fifo.c_str(), O_RDONLY);
            char buffer[4096];
            for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
                carried.append(buffer, static_cast<std::size_t>(got));
            close(fd);
        });
        args.push_back(fifo);
        Run(args);
        // A run that never opened the FIFO leaves the reader waiting: this
        // opening ends its wait.
        close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        reader.join();
        unlink(fifo.c_str());
        return carried;
    }
#endif
};

using FileList = std::vector<std::pair<std::string, std::string>>;

} // namespace

using zrltest::kDeclaration;
using zrltest::RecordText;

TEST_F(Cli, ConvertsTheExampleRecord)
{
    const std::string example = ZRLCONV_EXAMPLES;
    const std::string expected = Contents(example + "/season.zrl1");
    const std::string pairs = Contents(example + "/season.pairs");

    Result result = Run({"--pairs", "season.pairs", example + "/season.zrl2", "season.zrl1"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Contents(Path("season.zrl1")), expected);
    EXPECT_EQ(Contents(Path("season.pairs")), pairs);

    result = Run({example + "/season.zrl2"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected) << "standard output when OUTPUT is missing";

    result = Run({"--pairs=p", "-", "-"}, {.standardInput = example + "/season.zrl2"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected) << "standard input and output";
    EXPECT_EQ(Contents(Path("p")), pairs);

    result = Run({}, {.standardInput = example + "/season.zrl2"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected) << "standard input when INPUT is missing, as cat reads it";
}

#ifndef _WIN32 // Windows has no named pipes in its file system
TEST_F(Cli, FifoGetsTheLinesOfARecordThatConvertsAndNothingElse)
{
    EXPECT_EQ(ThroughFifo({kExamples + "/season.zrl2"}), Contents(kExamples + "/season.zrl1"));

    // Megabytes of lines before the line that fails: none of them may reach
    // a reader, which could not tell them from a record that converted.
    std::string events;
    for (int i = 0; i < 60000; ++i)
        events += "<buy><t>" + std::to_string(i) + "</t><a>X</a><b>Y</b><c>Z</c></buy>\r\n";
    Put("in.zrl2", RecordText("0", events + "<ret><t>0</t></ret>\r\n"));
    EXPECT_EQ(ThroughFifo({"in.zrl2"}).size(), 0u);
}
#endif

TEST_F(Cli, FailuresReportWhereTheRecordIsBrokenAndWriteNothing)
{
    struct Case {
        std::string input;
        int status;
        std::string err;
    } cases[] = {
        {"<?xml version='1.0'?>\r\n", 1, "zrlconv-cli: in.zrl2:1: Chyba konverze\n"},
        {RecordText("0", "").replace(kDeclaration.size() + 2, 8, "<rekord>"), 1, "zrlconv-cli: in.zrl2:2: Chyba konverze\n"},
        {RecordText("0", "  <ret><t>0</t><a>P</a></ret>\r\n"), 2, "zrlconv-cli: in.zrl2:5: Range check error.\n"},
        {RecordText("0", "\r\n<buy><t>\x9A</t><a>1</a><b>2</b><c>3</c></buy>\r\n"), 2,
         "zrlconv-cli: in.zrl2:6: '\xC5\xA1' is not a valid integer value.\n"},
        {RecordText("1", ""), 2, "zrlconv-cli: in.zrl2: List index out of bounds (-1)\n"},
        {kDeclaration + "\n<record>\n", 2, "zrlconv-cli: in.zrl2: List index out of bounds (2)\n"},
        {"", 2, "zrlconv-cli: in.zrl2: List index out of bounds (0)\n"},
    };
    for (const Case& c : cases) {
        Put("in.zrl2", c.input);
        Put("kept", "old");
        const Result result = Run({"--pairs", "pairs", "in.zrl2", "out"});
        EXPECT_EQ(result.status, c.status) << c.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Names(), (std::vector<std::string>{"in.zrl2", "kept"})) << c.err;

        const Result kept = Run({"in.zrl2", "kept"});
        EXPECT_EQ(Contents(Path("kept")), "old") << c.err;
        EXPECT_EQ(kept.out, "") << "nothing on standard output either";
#ifndef _WIN32
        EXPECT_EQ(ThroughFifo({"in.zrl2"}), "") << "nothing reaches a FIFO either: " << c.err;
#endif
    }
}

TEST_F(Cli, CommandLine)
{
    Result result = Run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind("Usage: zrlconv-cli [--pairs PAIRS] [INPUT [OUTPUT]]\n"
                               "  or:  zrlconv-cli --output-dir DIR [--pairs-dir DIR] INPUT...\n", 0), 0u);
    EXPECT_EQ(result.err, "");

    result = Run({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "zrlconv-cli " + std::string(zrl::kVersion) + "\n");

#ifndef _WIN32 // Windows has no device that is always full
    for (const char* option : {"--help", "--version"}) {
        result = Run({option}, {.appendOutputTo = "/dev/full"});
        EXPECT_EQ(result.status, 2) << option;
        EXPECT_EQ(result.err, "zrlconv-cli: Cannot write standard output: No space left on device\n") << option;
    }
#endif

    // getopt_long's own messages for the options it cannot read.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } wrong[] = {
        {{"a", "b", "c"}, "too many arguments" + kHint},
        {{"--frobnicate", "a"}, "unrecognized option '--frobnicate'"},
        {{"a", "--frob=b"}, "unrecognized option '--frob=b'"},
        {{"-x", "a"}, "invalid option -- 'x'"},
        {{"--p", "x", "a"}, "option '--p' is ambiguous; possibilities: '--pairs' '--pairs-dir'"},
        {{"--hel=p"}, "option '--help' doesn't allow an argument"},
        {{"a", "--pairs"}, "option '--pairs' requires an argument"},
        {{"--pairs=", "a"}, "option --pairs needs a file name"},
        {{"--pairs-d", ""}, "option --pairs-dir needs a folder name"},
        {{"--output-dir"}, "option '--output-dir' requires an argument"},
        {{"--output-dir", "o"}, "missing INPUT"},
        {{"--output-dir", "o", "--pairs", "p", "a"}, "--pairs converts one record; with --output-dir use --pairs-dir"},
        {{"--pairs-dir", "p", "a"}, "--pairs-dir needs --output-dir"},
        {{"--output-dir=o", "a", "-"}, "standard input (-) cannot be converted with --output-dir"},
    };
    for (const Case& c : wrong) {
        result = Run(c.args);
        EXPECT_EQ(result.status, 2) << c.error;
        EXPECT_EQ(result.out, "") << c.error;
        EXPECT_EQ(result.err, "zrlconv-cli: " + c.error + "\nTry 'zrlconv-cli --help' for more information.\n");
    }
}

// A long option may be cut to any prefix that no other option shares; one
// that is a whole name (--pairs beside --pairs-dir) is that option.
TEST_F(Cli, LongOptionsByTheirUnambiguousPrefixes)
{
    Put("a.zrl2", Contents(kExamples + "/season.zrl2"));
    zrltest::MakeFolder(Path("o"));
    const std::string converted = Contents(kExamples + "/season.zrl1");
    const std::string pairs = Contents(kExamples + "/season.pairs");
    const std::string usage = Run({"--help"}).out;
    struct Case {
        std::vector<std::string> args;
        std::string out;
        FileList after; // the files the run wrote
    } cases[] = {
        {{"--hel"}, usage, {}},
        {{"--vers"}, "zrlconv-cli " + std::string(zrl::kVersion) + "\n", {}},
        {{"--output", "o", "a.zrl2"}, "", {{"o/a.zrl1", converted}}},
        {{"--out=o", "--pairs-d", "o", "a.zrl2"}, "", {{"o/a.pairs", pairs}, {"o/a.zrl1", converted}}},
        {{"--pairs", "p", "a.zrl2"}, converted, {{"p", pairs}}},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, 0) << c.args[0];
        EXPECT_EQ(result.err, "") << c.args[0];
        EXPECT_EQ(result.out, c.out) << c.args[0];
        FileList written;
        for (const char* name : {"o/a.pairs", "o/a.zrl1", "p"}) {
            if (Exists(name))
                written.emplace_back(name, Contents(Path(name)));
            zrltest::RemoveAll(Path(name));
        }
        EXPECT_EQ(written, c.after) << c.args[0];
    }
}

// A file name in a message is shown as coreutils shows it: as it is where a
// shell would take it so, quoted otherwise, with control characters and bytes
// that are no UTF-8 escaped, so that the message stays one line and can be
// pasted back.
TEST_F(Cli, FileNamesInMessagesAreQuotedAsCoreutilsQuotesThem)
{
    const std::string record = Contents(kExamples + "/season.zrl2");
    const std::string missing = ": No such file or directory";
    struct Case {
        const char* what;
        FileList before; // beside a.zrl2, which holds the record, and the folder "x y"
        std::vector<std::string> args;
        std::string err; // after "zrlconv-cli: "
        std::string environment = {};
    } cases[] = {
        {"a plain name", {}, {"nope.zrl2"}, "Cannot open file nope.zrl2" + missing},
        {"Czech letters in UTF-8", {}, {"P\u0159\u00EDli\u0161.zrl2"}, "Cannot open file P\u0159\u00EDli\u0161.zrl2" + missing},
        {"an escape sequence", {}, {"nope\x1B[31mRED.zrl2"}, "Cannot open file 'nope'$'\\033''[31mRED.zrl2'" + missing},
        {"a line break", {}, {"nope\nx"}, "Cannot open file 'nope'$'\\n''x'" + missing},
        {"an empty name", {}, {""}, "Cannot open file ''" + missing},
#ifndef _WIN32 // a Windows command line is UTF-16: it carries no bytes that are no UTF-8
        {"windows-1250 letters", {}, {"P\xF8\xEDli\x9A.zrl2"},
         "Cannot open file 'P'$'\\370\\355''li'$'\\232''.zrl2'" + missing},
#endif
        {"a single quote", {}, {"it's.zrl2"}, "Cannot open file \"it's.zrl2\"" + missing},
        {"a single quote and a dollar", {}, {"it's$5"}, "Cannot open file 'it'\\''s$5'" + missing},
        // coreutils 9.1 puts a stray '' in front of this one, and its quoting
        // breaks when the name also starts with such a byte.
#ifndef _WIN32
        {"a single quote, then a byte that is no UTF-8", {}, {"it's\x9A"},
         "Cannot open file 'it'\\''s'$'\\232'" + missing},
#endif
        {"a colon, which messages put after a name", {}, {"a:1"}, "Cannot open file 'a:1'" + missing},
        {"a hash at the start", {}, {"#1"}, "Cannot open file '#1'" + missing},
        {"a hash further on", {}, {"n#1"}, "Cannot open file n#1" + missing},
        {"a broken record", {{"my rec.zrl2", RecordText("0", "<buy><t>x</t><a>X</a><b>Y</b><c>Z</c></buy>\r\n")}},
         {"my rec.zrl2"}, "'my rec.zrl2':5: 'x' is not a valid integer value."},
        {"OUTPUT in a missing folder", {}, {"a.zrl2", "no dir/out"}, "Cannot create file 'no dir/out'" + missing},
        {"a record as OUTPUT", {{"b c.zrl2", record}}, {"a.zrl2", "b c.zrl2"},
         "not writing over 'b c.zrl2': it is a ZRL 2 record" + kHint},
        {"the INPUT as OUTPUT", {{"b c.zrl2", record}}, {"b c.zrl2", "b c.zrl2"},
         "not writing over 'b c.zrl2': it is the INPUT"},
        {"OUTPUT and PAIRS one file", {}, {"--pairs", "o\tp", "a.zrl2", "o\tp"},
         "OUTPUT and PAIRS are the same file: 'o'$'\\t''p'"},
        {"a missing temporary folder", {}, {"a.zrl2"},
         "Cannot create file '" + Path("t d") + "' (temporary file)" + missing,
         std::string(zrltest::kTemporaryFolderVariable) + "=" + Path("t d")},
        {"a missing batch folder", {}, {"--output-dir", "o d", "a.zrl2"}, "Cannot use folder 'o d'" + missing},
        {"two records with one result", {{"x y/a.xml", record}}, {"--output-dir", ".", "a.zrl2", "x y/a.xml"},
         "a.zrl2 and 'x y/a.xml' would both be written to ./a.zrl1"},
        {"a result over an INPUT", {{"x y/a.zrl1", "old"}}, {"--output-dir", "x y", "a.zrl2", "x y/a.zrl1"},
         "not writing over 'x y/a.zrl1', the result of a.zrl2: it is the INPUT 'x y/a.zrl1'"},
    };
    for (const Case& c : cases) {
        zrltest::EmptyFolder(folder_);
        Put("a.zrl2", record);
        zrltest::MakeFolder(Path("x y"));
        for (const auto& [name, contents] : c.before)
            Put(name, contents);
        std::vector<std::string> environment;
        if (!c.environment.empty())
            environment.push_back(c.environment);
        const Result result = Run(c.args, {.environment = environment});
        EXPECT_EQ(result.status, 2) << c.what;
        EXPECT_EQ(result.err, "zrlconv-cli: " + c.err + "\n") << c.what;
        EXPECT_EQ(result.out, "") << c.what;
    }
}

// A save puts a new file in place of the old one: a result never goes over
// the INPUT, a ZRL 2 record or the other result, and a name of an open
// descriptor is written to as the descriptor.
TEST_F(Cli, ResultsNeverGoOverWhatTheyWouldLose)
{
    const std::string kUtf16Start("\xFF\xFE<\0?\0x\0m\0l\0", 12);
    const std::string kOtherXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<notes/>\n";
    const std::string record = Contents(kExamples + "/season.zrl2");
    const std::string converted = Contents(kExamples + "/season.zrl1");
    const std::string pairs = Contents(kExamples + "/season.pairs");
    struct Case {
        const char* what;
        FileList before; // beside a.zrl2, which holds the record
        std::vector<std::pair<std::string, std::string>> links;
        std::vector<std::string> args;
        int status;
        std::string err;
        FileList after; // every file in the folder afterwards
        std::string standardInput = kNoInput;
        std::string appendOutputTo = {}; // a file in the folder
        std::string out = {};
    } cases[] = {
        {"two records, as a glob gives them", {{"b.zrl2", record}}, {}, {"a.zrl2", "b.zrl2"}, 2,
         "zrlconv-cli: not writing over b.zrl2: it is a ZRL 2 record" + kHint + "\n",
         {{"a.zrl2", record}, {"b.zrl2", record}}},
        {"a record behind leading spaces", {{"b.zrl2", "   " + record}}, {}, {"a.zrl2", "b.zrl2"}, 2,
         "zrlconv-cli: not writing over b.zrl2: it is a ZRL 2 record" + kHint + "\n",
         {{"a.zrl2", record}, {"b.zrl2", "   " + record}}},
        {"the prologue on a later line only", {{"b.txt", "x\r\n" + record}}, {}, {"a.zrl2", "b.txt"}, 0, "",
         {{"a.zrl2", record}, {"b.txt", converted}}},
        // Records that would not convert, and other XML, are no ZRL 1 lines either.
        {"a record behind a blank line", {{"b.zrl2", "\r\n" + record}}, {}, {"a.zrl2", "b.zrl2"}, 2,
         "zrlconv-cli: not writing over b.zrl2: it holds XML, not ZRL 1 lines" + kHint + "\n",
         {{"a.zrl2", record}, {"b.zrl2", "\r\n" + record}}},
        {"a record in UTF-16", {{"b.zrl2", kUtf16Start}}, {}, {"a.zrl2", "b.zrl2"}, 2,
         "zrlconv-cli: not writing over b.zrl2: it holds XML, not ZRL 1 lines" + kHint + "\n",
         {{"a.zrl2", record}, {"b.zrl2", kUtf16Start}}},
        {"other XML as PAIRS", {{"n.xml", kOtherXml}}, {}, {"--pairs", "n.xml", "a.zrl2", "out"}, 2,
         "zrlconv-cli: not writing over n.xml: it holds XML, not ZRL 1 lines\n",
         {{"a.zrl2", record}, {"n.xml", kOtherXml}}},
        {"the INPUT as OUTPUT", {}, {}, {"a.zrl2", "a.zrl2"}, 2,
         "zrlconv-cli: not writing over a.zrl2: it is the INPUT\n", {{"a.zrl2", record}}},
#ifndef _WIN32 // symbolic links need a privilege on Windows
        {"a link to the INPUT as PAIRS", {}, {{"l", "a.zrl2"}}, {"--pairs", "l", "a.zrl2", "out"}, 2,
         "zrlconv-cli: not writing over l: it is the INPUT\n", {{"a.zrl2", record}, {"l", record}}},
#endif
        {"the file behind standard input as OUTPUT", {}, {}, {"-", "a.zrl2"}, 2,
         "zrlconv-cli: not writing over a.zrl2: it is the INPUT\n", {{"a.zrl2", record}}, "a.zrl2"},
        {"standard output appended to the INPUT", {}, {}, {"a.zrl2"}, 2,
         "zrlconv-cli: not writing to standard output: it is the INPUT\n", {{"a.zrl2", record}}, kNoInput,
         "a.zrl2"},
        {"OUTPUT and PAIRS one new file", {}, {}, {"--pairs", "d.out", "a.zrl2", "d.out"}, 2,
         "zrlconv-cli: OUTPUT and PAIRS are the same file: d.out\n", {{"a.zrl2", record}}},
        {"OUTPUT and PAIRS one old file", {{"d.out", "old"}}, {}, {"--pairs", "d.out", "a.zrl2", "d.out"}, 2,
         "zrlconv-cli: OUTPUT and PAIRS are the same file: d.out\n", {{"a.zrl2", record}, {"d.out", "old"}}},
        {"OUTPUT and PAIRS one new file by two paths", {}, {}, {"--pairs=./d.out", "a.zrl2", "d.out"}, 2,
         "zrlconv-cli: OUTPUT and PAIRS are the same file: ./d.out\n", {{"a.zrl2", record}}},
#ifndef _WIN32
        {"PAIRS a dangling link to OUTPUT", {}, {{"p", "d.out"}}, {"--pairs", "p", "a.zrl2", "d.out"}, 2,
         "zrlconv-cli: OUTPUT and PAIRS are the same file: p\n", {{"a.zrl2", record}, {"p", ""}}},
#endif
        {"OUTPUT the file behind standard output, PAIRS -", {{"o", "old"}}, {}, {"--pairs", "-", "a.zrl2", "o"}, 2,
         "zrlconv-cli: OUTPUT and PAIRS are the same file: -\n", {{"a.zrl2", record}, {"o", "old"}}, kNoInput,
         "o"},
#ifndef _WIN32 // names of open descriptors are POSIX systems' own
        {"/dev/stdout appended to a file", {{"f", "A\n"}}, {}, {"a.zrl2", "/dev/stdout"}, 0, "",
         {{"a.zrl2", record}, {"f", "A\n" + converted}}, kNoInput, "f"},
        {"/dev/fd/1", {}, {}, {"a.zrl2", "/dev/fd/1"}, 0, "", {{"a.zrl2", record}}, kNoInput, "", converted},
        {"/proc/thread-self/fd/1 appended to a file", {{"f", "A\n"}}, {}, {"a.zrl2", "/proc/thread-self/fd/1"}, 0,
         "", {{"a.zrl2", record}, {"f", "A\n" + converted}}, kNoInput, "f"},
        {"/proc/self/fd/1 and PAIRS /dev/stdout", {}, {}, {"--pairs", "/dev/stdout", "a.zrl2", "/proc/self/fd/1"}, 0,
         "", {{"a.zrl2", record}}, kNoInput, "", converted + pairs},
        {"/dev/stdin as INPUT", {}, {}, {"/dev/stdin", "out"}, 0, "", {{"a.zrl2", record}, {"out", converted}},
         "a.zrl2"},
#endif
    };
    for (const Case& c : cases) {
        zrltest::EmptyFolder(folder_);
        Put("a.zrl2", record);
        for (const auto& [name, contents] : c.before)
            Put(name, contents);
        for (const auto& [name, target] : c.links)
            std::filesystem::create_symlink(target, zrltest::PathOf(Path(name)));
        const std::string standardInput = c.standardInput == kNoInput ? c.standardInput : Path(c.standardInput);
        const std::string appendOutputTo = c.appendOutputTo.empty() ? "" : Path(c.appendOutputTo);
        const Result result = Run(c.args, {.standardInput = standardInput, .appendOutputTo = appendOutputTo});
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(result.out, c.out) << c.what;
        EXPECT_EQ(FolderContents(), c.after) << c.what;
    }
}

#ifndef _WIN32 // a writer that never stops, through a named pipe
// The record streams through: a stream that is no record ends the program
// at its first line, as `yes | zrlconv-cli -` does.
TEST_F(Cli, StreamThatIsNoRecordEndsAtItsFirstLine)
{
    const std::string pipe = root_ + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t yes = fork();
    if (yes == 0) {
        const int fd = open(pipe.c_str(), O_WRONLY);
        while (write(fd, "y\ny\ny\ny\n", 8) > 0) {
        }
        _exit(0); // on the closed pipe's signal or error
    }
    const Result result = Run({"-"}, {.standardInput = pipe});
    kill(yes, SIGKILL);
    waitpid(yes, nullptr, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "zrlconv-cli: -:1: Chyba konverze\n");
    EXPECT_EQ(result.out, "");
}

#endif

// Standard output gets the lines only once the record has converted: until
// then they wait in an unnamed file of the temporary folder.
TEST_F(Cli, StandardOutputWaitsInTheTemporaryFolder)
{
    zrltest::MakeFolder(Path("tmp"));
    const std::string folderVariable = std::string(zrltest::kTemporaryFolderVariable) + "=";
    Result result = Run({kExamples + "/season.zrl2"}, {.environment = {folderVariable + Path("tmp")}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, Contents(kExamples + "/season.zrl1"));
    EXPECT_EQ(zrltest::NamesIn(Path("tmp")), std::vector<std::string>{});

    result = Run({kExamples + "/season.zrl2"}, {.environment = {folderVariable + Path("missing")}});
    EXPECT_EQ(result.status, 2);
    // Windows's backslashes are quoted.
    const std::string missing = zrltest::kSeparator == '/' ? Path("missing") : "'" + Path("missing") + "'";
    EXPECT_EQ(result.err, "zrlconv-cli: Cannot create file " + missing + " (temporary file): No such file or directory\n");
    EXPECT_EQ(result.out, "");
}

#ifndef _WIN32 // Windows has no device that is always full, nor pipes named as descriptors
TEST_F(Cli, StandardOutputThatFillsUpIsNamedSo)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here";
    const Result result = Run({kExamples + "/season.zrl2"}, {.appendOutputTo = "/dev/full"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "zrlconv-cli: Cannot write file standard output: No space left on device\n");
}

// A standard descriptor the caller closed is no place for a file the
// program opens: standard output failing is reported as such, and nothing is
// copied into the spool of standard output (a limit on the file size stops
// such a copy before it fills the disk).
TEST_F(Cli, ClosedStandardDescriptorsTakeNoFile)
{
    const std::string record = kExamples + "/season.zrl2";
    const std::string badOutput = "zrlconv-cli: Cannot write file standard output: Bad file descriptor\n";
    struct Case {
        const char* what;
        std::vector<int> closed;
        std::vector<std::string> args;
        std::string standardInput;
        int status;
        std::string err;
    } cases[] = {
        {"standard output closed, the record on standard input", {STDOUT_FILENO}, {}, record, 2, badOutput},
        {"standard input and output closed", {STDIN_FILENO, STDOUT_FILENO}, {record}, kNoInput, 2, badOutput},
        {"standard input and error closed, OUTPUT named", {STDIN_FILENO, STDERR_FILENO}, {record, "out"}, kNoInput,
         0, ""},
    };
    zrltest::MakeFolder(Path("tmp"));
    const std::string temporaryFolder = std::string(zrltest::kTemporaryFolderVariable) + "=" + Path("tmp");
    for (const Case& c : cases) {
        std::filesystem::remove(zrltest::PathOf(Path("out")));
        const Result result = Run(c.args, {.standardInput = c.standardInput,
                                           .closed = c.closed,
                                           .limits = {.fileSize = 1 << 20},
                                           .environment = {temporaryFolder}});
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(zrltest::NamesIn(Path("tmp")), std::vector<std::string>{}) << c.what;
        if (c.status == 0) {
            EXPECT_EQ(Contents(Path("out")), Contents(kExamples + "/season.zrl1")) << c.what;
        }
    }
}

TEST_F(Cli, DescriptorNamesWriteIntoAPipe)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const pid_t child = Start({kExamples + "/season.zrl2", "/dev/stdout"}, {.outputDescriptor = ends[1]});
    close(ends[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    const Result result = Finish(child);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(out, Contents(kExamples + "/season.zrl1"));
}

#endif

// Many records in one call, each converted and saved on its own.
TEST_F(Cli, BatchConvertsEveryRecordAndReportsFailuresInOrder)
{
    const std::string record = Contents(kExamples + "/season.zrl2");
    const std::string converted = Contents(kExamples + "/season.zrl1");
    const std::string pairs = Contents(kExamples + "/season.pairs");
    zrltest::MakeFolder(Path("in"));
    zrltest::MakeFolder(Path("out"));
    zrltest::MakeFolder(Path("pairs"));
    // Enough records that the threads finish out of order; the failures are
    // spread among them.
    std::vector<std::string> args{"--output-dir", "out", "--pairs-dir=pairs"};
    std::string err;
    FileList expected;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "r" + std::to_string(i);
        args.push_back("in/" + name + ".zrl2");
        if (i % 13 == 5) {
            Put("in/" + name + ".zrl2", RecordText("0", "<buy><t>x</t><a>X</a><b>Y</b><c>Z</c></buy>\r\n"));
            err += "zrlconv-cli: in/" + name + ".zrl2:5: 'x' is not a valid integer value.\n";
        } else if (i % 13 == 9) {
            Put("in/" + name + ".zrl2", "not a record");
            err += "zrlconv-cli: in/" + name + ".zrl2:1: Chyba konverze\n";
        } else {
            Put("in/" + name + ".zrl2", record);
            expected.emplace_back("out/" + name + ".zrl1", converted);
            expected.emplace_back("pairs/" + name + ".pairs", pairs);
        }
    }
    // Each name takes a .zrl1 in place of .zrl2 or .xml, in any case, or
    // after any other.
    for (const char* name : {"x.xml", "plain", "y.zrl2.bak", "z.XML", "UP.ZRL2", "m.Zrl2"})
        Put(std::string("in/") + name, record);
    args.insert(args.end(), {"in/x.xml", "in/plain", "in/y.zrl2.bak", "in/z.XML", "in/UP.ZRL2", "in/m.Zrl2"});
    for (const char* name : {"x", "plain", "y.zrl2.bak", "z", "UP", "m"}) {
        expected.emplace_back(std::string("out/") + name + ".zrl1", converted);
        expected.emplace_back(std::string("pairs/") + name + ".pairs", pairs);
    }
    args.push_back("missing.zrl2");
    err += "zrlconv-cli: Cannot open file missing.zrl2: No such file or directory\n";
    // A name as long as a name may be: with .zrl1 after it, the result's is
    // too long, which is known before anything is written.
    const std::string longest(255, 'n');
    Put("in/" + longest, record);
    args.push_back("in/" + longest);
    err += "zrlconv-cli: Cannot create file out/" + longest + ".zrl1: File name too long\n";

    const Result result = Run(args);
    EXPECT_EQ(result.status, 2) << "the worst of the records";
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.out, "");
    FileList written;
    for (const char* folder : {"out", "pairs"}) {
        for (const std::string& name : zrltest::NamesIn(Path(folder)))
            written.emplace_back(std::string(folder) + "/" + name, Contents(Path(folder) + "/" + name));
    }
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);

    // Without failures the status is the worst that remains.
    EXPECT_EQ(Run({"--output-dir", "out", "in/r0.zrl2", "in/r9.zrl2"}).status, 1);
    EXPECT_EQ(Run({"--output-dir", "out", "in/r0.zrl2", "in/r1.zrl2"}).status, 0);
}

TEST_F(Cli, BatchThatWouldLoseAFileIsRefusedBeforeAnythingRuns)
{
    const std::string record = Contents(kExamples + "/season.zrl2");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--output-dir", "out", "a.zrl2", "b.zrl2", "sub/a.xml"},
         "zrlconv-cli: a.zrl2 and sub/a.xml would both be written to out/a.zrl1\n"},
        {{"--output-dir", "out", "--pairs-dir", "out", "a.zrl2", "a.zrl2"},
         "zrlconv-cli: a.zrl2 and a.zrl2 would both be written to out/a.zrl1\n"
         "zrlconv-cli: a.zrl2 and a.zrl2 would both be written to out/a.pairs\n"},
        {{"--output-dir", "sub", "b.zrl2", "a.zrl2", "sub/a.zrl1"},
         "zrlconv-cli: not writing over sub/a.zrl1, the result of a.zrl2: it is the INPUT sub/a.zrl1\n"},
        {{"--output-dir", "missing", "a.zrl2"}, "zrlconv-cli: Cannot use folder missing: No such file or directory\n"},
        {{"--output-dir", "out", "--pairs-dir", "a.zrl2", "b.zrl2"},
         "zrlconv-cli: Cannot use folder a.zrl2: Not a directory\n"},
    };
    zrltest::MakeFolder(Path("out"));
    zrltest::MakeFolder(Path("sub"));
    Put("a.zrl2", record);
    Put("b.zrl2", record);
    Put("sub/a.xml", record);
    Put("sub/a.zrl1", record);
    const std::vector<std::string> names = Names();
    for (const Case& c : cases) {
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, 2) << c.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(Names(), names) << c.err;
        EXPECT_EQ(zrltest::NamesIn(Path("out")), std::vector<std::string>{}) << c.err;
        EXPECT_EQ(Contents(Path("sub/a.zrl1")), record) << c.err;
    }

    // A result that would go over a ZRL 2 record fails that record alone.
    Put("out/b.zrl1", record);
    const Result result = Run({"--output-dir", "out", "a.zrl2", "b.zrl2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "zrlconv-cli: not writing over out/b.zrl1: it is a ZRL 2 record\n");
    EXPECT_EQ(Contents(Path("out/a.zrl1")), Contents(kExamples + "/season.zrl1"));
    EXPECT_EQ(Contents(Path("out/b.zrl1")), record);
}

#ifdef _WIN32
// What Windows has of its own: names in UTF-16, files held open by other
// programs, read-only files, and NUL for nothing.
TEST_F(Cli, WindowsNamesAndFiles)
{
    const std::string record = Contents(kExamples + "/season.zrl2");
    const std::string converted = Contents(kExamples + "/season.zrl1");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string err;
        FileList after; // every file in the folder afterwards, beside in.zrl2
        DWORD outShare = 0; // out held open by another program that shares it so
        bool outReadOnly = false;
    } cases[] = {
        {"Czech letters, given in UTF-16", {"in.zrl2", "P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148.zrl1"}, 0,
         "", {{"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148.zrl1", converted}}},
        {"NUL as OUTPUT", {"in.zrl2", "NUL"}, 0, "", {}},
        {"OUTPUT open in a program that lets others read it only", {"in.zrl2", "out"}, 2,
         "zrlconv-cli: Cannot create file out: Device or resource busy\n", {{"out", "old"}}, FILE_SHARE_READ},
        {"a read-only OUTPUT", {"in.zrl2", "out"}, 2, "zrlconv-cli: Cannot create file out: Permission denied\n",
         {{"out", "old"}}, 0, true},
    };
    for (const Case& c : cases) {
        zrltest::EmptyFolder(folder_);
        Put("in.zrl2", record);
        Put("out", "old");
        if (c.outReadOnly)
            SetFileAttributesW(zrl::Utf16Name(Path("out")).c_str(), FILE_ATTRIBUTE_READONLY);
        const HANDLE held = c.outShare ? CreateFileW(zrl::Utf16Name(Path("out")).c_str(), GENERIC_READ, c.outShare,
                                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                                       : INVALID_HANDLE_VALUE;
        const Result result = Run(c.args);
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        SetFileAttributesW(zrl::Utf16Name(Path("out")).c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        FileList after = FolderContents();
        std::erase(after, std::pair<std::string, std::string>{"in.zrl2", record});
        if (c.args[1] != "out")
            std::erase(after, std::pair<std::string, std::string>{"out", "old"});
        EXPECT_EQ(after, c.after) << c.what;
    }
}
#endif
