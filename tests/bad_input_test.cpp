// Whatever a user hands zrlconv-cli, it answers with the ZRL 1 lines,
// "Chyba konverze" or a clear error, never a crash, and a failure leaves
// every file it would have written as it was.

#include "cli_runner.h"
#include "records.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <regex>

using zrltest::CliLimits;
using zrltest::CliResult;
using zrltest::Contents;
using zrltest::kDeclaration;
using zrltest::RecordText;

namespace {

std::string Buy(const std::string& time)
{
    return "<buy><t>" + time + "</t><a>X</a><b>Y</b><c>Z</c></buy>\r\n";
}

// A UTF-16 export, little-endian with its byte-order mark.
std::string Utf16(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

#ifndef _WIN32 // for the tests that set limits on the program
// The build with the address sanitizer, which checks undefined behaviour
// too: those checks open descriptors of their own (a pipe to probe memory).
bool UnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// The sanitizers reserve more address space than a limit on it leaves.
bool UnderSanitizer()
{
#if defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return true;
#endif
#endif
    return UnderAddressSanitizer();
}
#endif

class BadInput : public zrltest::CliFolder {
protected:
    // The files a failed run must leave as they were.
    void PutOldResults()
    {
        Put("out", "old output");
        Put("pairs", "old pairs");
    }

    void ExpectOldResults(const std::string& what)
    {
        EXPECT_EQ(Contents(Path("out")), "old output") << what;
        EXPECT_EQ(Contents(Path("pairs")), "old pairs") << what;
    }

    // One line on standard error, in the form of the tool's messages.
    static void ExpectOneMessage(const CliResult& result, const std::string& what)
    {
        static const std::regex form("zrlconv-cli: in\\.zrl2(:[0-9]+)?: [^\n]+\n");
        EXPECT_TRUE(std::regex_match(result.err, form)) << what << ": " << result.err;
        EXPECT_EQ(result.out, "") << what;
    }
};

} // namespace

TEST_F(BadInput, FilesAndRecordsGiveTheirStatusAndMessage)
{
    zrltest::MakeFolder(Path("folder"));
    const std::string example = Contents(ZRLCONV_EXAMPLES "/season.zrl2");
    std::string manyEvents;
    for (int i = 0; i < 200; ++i)
        manyEvents += Buy(std::to_string(i));

    struct Case {
        const char* what;
        std::string input; // written to in.zrl2
        std::vector<std::string> args;
        int status;
        std::string err;
        CliLimits limits = {};
    } cases[] = {
        {"missing file", "", {"missing.zrl2", "out"}, 2, "zrlconv-cli: Cannot open file missing.zrl2: No such file or directory\n"},
        {"folder as input", "", {"folder", "out"}, 2, "zrlconv-cli: Cannot open file folder: Is a directory\n"},
        {"empty file", "", {}, 2, "zrlconv-cli: in.zrl2: List index out of bounds (0)\n"},
        {"NUL bytes", std::string(4096, '\0'), {}, 2, "zrlconv-cli: in.zrl2: List index out of bounds (0)\n"},
#ifndef _WIN32 // Windows has no such device
        {"a stream of NUL bytes that never ends", "", {"/dev/zero", "out"}, 2,
         "zrlconv-cli: /dev/zero: List index out of bounds (0)\n"},
#endif
        {"UTF-16 with a byte-order mark", Utf16(kDeclaration + "\r\n<record>\r\n"), {}, 1,
         "zrlconv-cli: in.zrl2:1: Chyba konverze\n"},
        {"50 MB without a line break", std::string(50 << 20, 'x'), {}, 1, "zrlconv-cli: in.zrl2:1: Chyba konverze\n"},
        {"headquarters count 2147483647", RecordText("2147483647", ""), {}, 2,
         "zrlconv-cli: in.zrl2: List index out of bounds (-1)\n"},
        {"headquarters count not a number", RecordText("2.5", ""), {}, 2,
         "zrlconv-cli: in.zrl2:3: '2.5' is not a valid integer value.\n"},
        {"time beyond the 32-bit limit", RecordText("0", Buy("2147483647") + Buy("2147483648")), {}, 2,
         "zrlconv-cli: in.zrl2:6: '2147483648' is not a valid integer value.\n"},
        {"time below the 32-bit limit", RecordText("0", Buy("-2147483649")), {}, 2,
         "zrlconv-cli: in.zrl2:5: '-2147483649' is not a valid integer value.\n"},
        {"output in a missing folder", example, {"in.zrl2", "nowhere/out"}, 2,
         "zrlconv-cli: Cannot create file nowhere/out: No such file or directory\n"},
        {"output that is a folder", example, {"in.zrl2", "folder"}, 2, "zrlconv-cli: Cannot create file folder: Is a directory\n"},
        {"output name longer than a name may be", example, {"in.zrl2", std::string(256, 'n')}, 2,
         "zrlconv-cli: Cannot create file " + std::string(256, 'n') + ": File name too long\n"},
        {"pairs in a missing folder", example, {"--pairs", "nowhere/pairs", "in.zrl2", "out"}, 2,
         "zrlconv-cli: Cannot create file nowhere/pairs: No such file or directory\n"},
#ifndef _WIN32 // Windows has no device that is always full, nor a limit on a file's size
        {"output that fills up", example, {"--pairs", "pairs", "in.zrl2", "/dev/full"}, 2,
         "zrlconv-cli: Cannot write file /dev/full: No space left on device\n"},
        {"output over the file size limit", RecordText("0", manyEvents), {}, 2, "zrlconv-cli: Cannot write file out: File too large\n",
         {.fileSize = 4096}},
#endif
    };
    for (const Case& c : cases) {
        Put("in.zrl2", c.input);
        PutOldResults();
        const std::vector<std::string> args =
            c.args.empty() ? std::vector<std::string>{"--pairs", "pairs", "in.zrl2", "out"} : c.args;
        const CliResult result = Run(args, {.limits = c.limits});
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        ExpectOldResults(c.what);
        EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "in.zrl2", "out", "pairs"})) << c.what;
    }
}

TEST_F(BadInput, EdgesOfTheRecordThatStillConvert)
{
    struct Case {
        const char* what;
        std::string input;
        std::string converted; // the lines after the header
    } cases[] = {
        {"negative headquarters count", RecordText("-5", "<chq><t>0</t><n>A</n><p>1</p><q>2</q></chq>\r\n"), ""},
        {"times at the 32-bit limits", RecordText("0", Buy("2147483647") + Buy("-2147483648")),
         "2038-19-01-05-14-07; buy; X; Y; Z;\r\n1901-13-12-22-45-52; buy; X; Y; Z;\r\n"},
    };
    for (const Case& c : cases) {
        Put("in.zrl2", c.input);
        const CliResult result = Run({"in.zrl2"});
        EXPECT_EQ(result.status, 0) << c.what;
        EXPECT_EQ(result.err, "") << c.what;
        const std::size_t header = result.out.find("\r\n\r\n");
        ASSERT_NE(header, std::string::npos) << c.what;
        EXPECT_EQ(result.out.substr(header + 4), c.converted) << c.what;
    }
}

TEST_F(BadInput, RandomBinaryData)
{
    std::mt19937 random(20261210);
    for (int sample = 0; sample < 20; ++sample) {
        std::string bytes(4096, '\0');
        for (char& character : bytes)
            character = static_cast<char>(random());
        Put("in.zrl2", bytes);
        PutOldResults();
        const CliResult result = Run({"--pairs", "pairs", "in.zrl2", "out"});
        EXPECT_TRUE(result.status == 1 || result.status == 2) << sample;
        ExpectOneMessage(result, "sample " + std::to_string(sample));
        ExpectOldResults("sample " + std::to_string(sample));
    }
}

TEST_F(BadInput, RecordCutOffInEveryLine)
{
    const std::string record = Contents(ZRLCONV_EXAMPLES "/season.zrl2");
    std::vector<std::size_t> cuts;
    for (std::size_t start = 0; start < record.size();) {
        const std::size_t end = record.find("\r\n", start);
        cuts.push_back(start + (end - start) / 2); // inside the line
        cuts.push_back(end);                       // after its last character
        start = end + 2;
    }
    for (std::size_t cut : cuts) {
        const std::string kept = record.substr(0, cut);
        const std::string what = "cut after \"" + kept.substr(kept.rfind('\n') + 1) + "\"";
        Put("in.zrl2", kept);
        PutOldResults();
        const CliResult result = Run({"--pairs", "pairs", "in.zrl2", "out"});
        if (kept.find("</events>") != std::string::npos) {
            EXPECT_EQ(result.status, 0) << what; // what follows </events> is not read
            continue;
        }
        EXPECT_TRUE(result.status == 1 || result.status == 2) << what;
        ExpectOneMessage(result, what);
        ExpectOldResults(what);
    }
}

// The tests from here on set limits on the program, feed it through named
// pipes or run it as another user: things of POSIX systems.
#ifndef _WIN32

TEST_F(BadInput, RecordTooLargeForMemory)
{
    if (UnderSanitizer())
        GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
    // The record streams through, but a line is held whole: one of 100 MB
    // does not fit under the limit.
    Put("in.zrl2", std::string(100 << 20, 'x'));
    PutOldResults();
    const CliResult result = Run({"--pairs", "pairs", "in.zrl2", "out"}, {.limits = {.addressSpace = 128 << 20}});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "zrlconv-cli: in.zrl2: Out of memory.\n");
    ExpectOldResults("out of memory");

    // Among many records the report says which one; the others convert.
    Put("small.zrl2", Contents(ZRLCONV_EXAMPLES "/season.zrl2"));
    zrltest::MakeFolder(Path("results"));
    const CliResult batch =
        Run({"--output-dir", "results", "in.zrl2", "small.zrl2"}, {.limits = {.addressSpace = 128 << 20}});
    EXPECT_EQ(batch.status, 2);
    EXPECT_EQ(batch.err, "zrlconv-cli: in.zrl2: Out of memory.\n");
    EXPECT_EQ(zrltest::NamesIn(Path("results")), std::vector<std::string>{"small.zrl1"});
}

TEST_F(BadInput, RecordFromAPipeTooLargeForMemory)
{
    if (UnderSanitizer())
        GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
    // A pipe that brings a line longer than the converter may hold: the
    // buffer that reads it grows until it can grow no more.
    const std::string pipe = root_ + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t feeder = fork();
    if (feeder == 0) {
        signal(SIGPIPE, SIG_IGN);
        const int fd = open(pipe.c_str(), O_WRONLY);
        static char lines[1 << 16];
        std::memset(lines, 'x', sizeof lines);
        for (long sent = 0; sent < (300L << 20);) {
            const ssize_t written = write(fd, lines, sizeof lines);
            if (written <= 0)
                break;
            sent += written;
        }
        _exit(0);
    }
    PutOldResults();
    const CliResult result =
        Run({"--pairs", "pairs", "-", "out"}, {.standardInput = pipe, .limits = {.addressSpace = 128 << 20}});
    waitpid(feeder, nullptr, 0);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "zrlconv-cli: -: Out of memory.\n");
    ExpectOldResults("out of memory reading a pipe");
}

TEST_F(BadInput, BatchOfRecordsTooLargeToConvertSideBySide)
{
    if (UnderSanitizer())
        GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
    // Four records of 67 MB each under a limit that held one of them whole
    // but not four at once: they stream through side by side, and a record
    // that ran out of memory beside the others would be converted again on
    // its own. Every one converts.
    mkdir(Path("in").c_str(), 0755);
    mkdir(Path("out").c_str(), 0755);
    ASSERT_EQ(std::system((ZRLCONV_GENERATE_RECORD " events 1000000 >" + Path("in/r1.zrl2")).c_str()), 0);
    std::vector<std::string> args{"--output-dir", "out", "in/r1.zrl2"};
    for (const char* other : {"r2", "r3", "r4"}) {
        ASSERT_EQ(link(Path("in/r1.zrl2").c_str(), Path(std::string("in/") + other + ".zrl2").c_str()), 0);
        args.push_back(std::string("in/") + other + ".zrl2");
    }
    const CliResult result = Run(args, {.limits = {.addressSpace = 300 << 20}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(zrltest::NamesIn(Path("out")), (std::vector<std::string>{"r1.zrl1", "r2.zrl1", "r3.zrl1", "r4.zrl1"}));
}

// The tool's own parallelism never fails a record: with few files allowed
// open, fewer records convert side by side, down to one; with no thread to
// be had, the main thread converts them all, and the reading and writing of
// a large record go on without threads of their own.
TEST_F(BadInput, LimitsOnFilesAndThreadsFailNoRecord)
{
    mkdir(Path("in").c_str(), 0755);
    mkdir(Path("out").c_str(), 0777);
    chmod(Path("out").c_str(), 0777); // whoever runs the program writes there
    // Larger than a chunk read at a time, and converted into more than a
    // piece written at a time.
    ASSERT_EQ(std::system((ZRLCONV_GENERATE_RECORD " events 20000 >" + Path("in/large.zrl2")).c_str()), 0);
    ASSERT_EQ(Run({"--pairs", "large.pairs", "in/large.zrl2", "large.zrl1"}).status, 0);
    std::vector<std::string> args{"--output-dir", "out", "--pairs-dir", "out", "in/large.zrl2"};
    std::vector<std::string> written{"large.pairs", "large.zrl1"};
    Put("in/r.zrl2", Contents(ZRLCONV_EXAMPLES "/season.zrl2"));
    for (int i = 0; i < 300; ++i) {
        const std::string name = "r" + std::to_string(i);
        ASSERT_EQ(link(Path("in/r.zrl2").c_str(), Path("in/" + name + ".zrl2").c_str()), 0);
        args.push_back("in/" + name + ".zrl2");
        written.insert(written.end(), {name + ".pairs", name + ".zrl1"});
    }
    std::sort(written.begin(), written.end());

    struct Case {
        const char* what;
        CliLimits limits;
        std::optional<zrltest::OtherUser> user = {};
    } cases[] = {
        // Standard input, output and error leave five descriptors; a record
        // takes three while it saves, some threads more.
        {"ulimit -n 8", {.openFiles = 8}},
        // A limit on processes counts threads; root is not held to it.
        {"ulimit -u 1", {.processes = 1}, zrltest::NobodyIfRoot()},
    };
    const std::string noDescriptorsToSpare =
        "the undefined behaviour checks of this build need descriptors that the limit leaves none of. ";
    std::string skipped;
    for (const Case& c : cases) {
        if (geteuid() == 0 && c.limits.processes && !c.user) {
            skipped += std::string(c.what) + ": runs as root, which no limit on processes holds, and there is no "
                                             "other user to run as. ";
            continue;
        }
        if (c.limits.openFiles && UnderAddressSanitizer()) {
            skipped += std::string(c.what) + ": " + noDescriptorsToSpare;
            continue;
        }
        // The leak check at the end needs a thread of its own.
        std::vector<std::string> environment;
        if (c.limits.processes && UnderAddressSanitizer())
            environment.push_back("ASAN_OPTIONS=detect_leaks=0");
        zrltest::EmptyFolder(Path("out"));
        const CliResult batch = Run(args, {.limits = c.limits, .environment = environment, .user = c.user});
        EXPECT_EQ(batch.status, 0) << c.what;
        EXPECT_EQ(batch.err, "") << c.what;
        EXPECT_EQ(zrltest::NamesIn(Path("out")), written) << c.what;
        EXPECT_EQ(Contents(Path("out/large.zrl1")), Contents(Path("large.zrl1"))) << c.what;
        EXPECT_EQ(Contents(Path("out/large.pairs")), Contents(Path("large.pairs"))) << c.what;

        const CliResult one = Run({"in/large.zrl2"}, {.limits = c.limits, .environment = environment, .user = c.user});
        EXPECT_EQ(one.status, 0) << c.what;
        EXPECT_EQ(one.err, "") << c.what;
        EXPECT_EQ(one.out, Contents(Path("large.zrl1"))) << c.what;
    }

    // A record that cannot have the files it needs even alone is reported
    // as before: standard input, output and error and the record leave none
    // for its result.
    if (UnderAddressSanitizer()) {
        skipped += "ulimit -n 4: " + noDescriptorsToSpare;
    } else {
        const CliResult starved =
            Run({"--output-dir", "out", "in/r0.zrl2", "in/r1.zrl2"}, {.limits = {.openFiles = 4}});
        EXPECT_EQ(starved.status, 2);
        EXPECT_EQ(starved.err, "zrlconv-cli: Cannot create file out/r0.zrl1: Too many open files\n"
                               "zrlconv-cli: Cannot create file out/r1.zrl1: Too many open files\n");
    }
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

// A file we may write in a folder we may not: saving safely needs a new file
// in the folder; the message says so and how to write into the file itself.
TEST_F(BadInput, OutputInAFolderWeMayNotWriteTo)
{
    const std::optional<zrltest::OtherUser> user = zrltest::NobodyIfRoot();
    if (geteuid() == 0 && !user)
        GTEST_SKIP() << "runs as root, which may write anywhere, and there is no other user to run as";
    const std::string example = Contents(ZRLCONV_EXAMPLES "/season.zrl2");
    Put("in.zrl2", example);
    Put("-in.zrl2", example);
    mkdir(Path("locked").c_str(), 0755);
    Put("locked/out", "old output");
    Put("pairs", "old pairs");
    // The folder around locked, and the files, are the user's.
    for (const char* name : {"locked/out", "pairs", ""})
        ASSERT_TRUE(!user || chown(Path(name).c_str(), user->uid, user->gid) == 0) << name;
    chmod(Path("locked").c_str(), 0555);

    const std::string hint = " (saving safely needs a new file in the folder locked; to write into the file itself: ";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"in.zrl2", "locked/out"}, "Cannot create file locked/out: Permission denied" + hint + "zrlconv-cli in.zrl2 > locked/out)"},
        {{"--pairs", "pairs", "--", "-in.zrl2", "locked/out"},
         "Cannot create file locked/out: Permission denied" + hint + "zrlconv-cli --pairs pairs -- -in.zrl2 > locked/out)"},
        // A new file there needs the folder whatever is done.
        {{"in.zrl2", "locked/new"}, "Cannot create file locked/new: Permission denied"},
    };
    for (const Case& c : cases) {
        const CliResult result = Run(c.args, {.user = user});
        EXPECT_EQ(result.status, 2) << c.err;
        EXPECT_EQ(result.err, "zrlconv-cli: " + c.err + "\n");
        EXPECT_EQ(Contents(Path("locked/out")), "old output") << c.err;
        EXPECT_EQ(Contents(Path("pairs")), "old pairs") << c.err;
        EXPECT_EQ(zrltest::NamesIn(Path("locked")), std::vector<std::string>{"out"}) << c.err;
    }
}

#endif
