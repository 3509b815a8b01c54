// Reading and saving line lists as files, and what a failed save leaves.

#include "conversion/file_save.h"
#include "conversion/line_list.h"
#include "conversion/line_reader.h"
#include "conversion/result_file.h"
#include "conversion/progress.h"

#include "temporary_folder.h"
#include "test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <set>
#include <stdexcept>
#include <thread>


using namespace zrl;
using zrltest::ExpectError;
using zrltest::Fill;
using zrltest::LinesOf;

using Files = zrltest::TemporaryFolder;
using zrltest::Contents;

namespace {

// Files opened by the C library hold bytes as they are, on Windows too.
#ifdef _WIN32
constexpr int kBinary = O_BINARY;
#else
constexpr int kBinary = 0;
#endif

} // namespace

TEST_F(Files, ReadSplitsAndWriteEndsEveryLineWithCrLf)
{
    Put("in", "a\r\nb\n\nc\r");
    LineList list;
    list.ReadFromFile(Path("in"));
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a", "b", "", "c"}));
    list.WriteToFile(Path("out"));
    EXPECT_EQ(Contents(Path("out")), "a\r\nb\r\n\r\nc\r\n");

    Put("with-nul", std::string_view("a\0b", 3)); // "nul" alone names a device on Windows
    list.ReadFromFile(Path("with-nul"));
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"a"}));

    Put("empty", "");
    list.ReadFromFile(Path("empty"));
    EXPECT_EQ(list.Count(), 0);
    list.WriteToFile(Path("out"));
    EXPECT_EQ(Contents(Path("out")), "");
}

TEST_F(Files, ReadingADescriptorGoesOnFromWhereItStands)
{
    Put("in", "skipped\nfirst\nsecond\n");
    const int fd = open(Path("in").c_str(), O_RDONLY | kBinary);
    char skipped[8];
    ASSERT_EQ(read(fd, skipped, sizeof skipped), 8);
    LineReader reader(fd, "in");
    std::vector<std::string> lines;
    for (std::string_view line; reader.NextLine(line);)
        lines.emplace_back(line);
    close(fd);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
}

#ifndef _WIN32 // named pipes are POSIX systems' own
TEST_F(Files, ReadingAPipeTakesEverythingItCarries)
{
    // More than the first block read from a pipe, so that the block grows.
    std::string text;
    for (int i = 0; text.size() < (5 << 20); ++i)
        text += "<buy><t>" + std::to_string(i) + "</t></buy>\r\n";
    // What comes through a named pipe, which tells no size.
    const std::string pipe = Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto feed = [&](std::string_view bytes) {
        return std::thread([&pipe, bytes] {
            const int fd = open(pipe.c_str(), O_WRONLY);
            for (std::size_t at = 0; at < bytes.size();)
                at += static_cast<std::size_t>(write(fd, bytes.data() + at, std::min<std::size_t>(bytes.size() - at, 100000)));
            close(fd);
        });
    };
    std::thread writer = feed(text);
    LineList list;
    list.ReadFromFile(pipe);
    writer.join();
    LineList expected;
    expected.SetText(text);
    EXPECT_EQ(LinesOf(list), LinesOf(expected));

    // The block grown for a pipe has room after its last line, which ends
    // without a break: an appended line is a line of its own.
    writer = feed("last without a break");
    list.ReadFromFile(pipe);
    writer.join();
    list.Append("appended");
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"last without a break", "appended"}));
}
#endif

namespace {

// Counts what the work reports, and stops it once it has reported more
// than stopAfter.
struct CountingProgress : Progress {
    explicit CountingProgress(std::int64_t stopAfterDone = -1) : stopAfter(stopAfterDone) {}
    void Advance(std::int64_t count) override
    {
        ++reports;
        done += count;
        if (stopAfter >= 0 && done > stopAfter)
            throw Stopped();
    }
    std::int64_t stopAfter;
    std::int64_t done = 0;
    int reports = 0;
};

} // namespace

// A file is read a piece of a megabyte at a time; a CR LF split between two
// pieces is still one break, and each piece is reported.
TEST_F(Files, ReadingReportsEachPieceAndStopsWhenAsked)
{
    const std::size_t piece = 1 << 20;
    std::string text(piece - 1, 'a');
    text += "\r\nb\r";
    text += std::string(piece, 'c') + "\n";
    Put("in", text);
    LineList list;
    CountingProgress progress;
    list.ReadFromFile(Path("in"), &progress);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Line(0).size(), piece - 1);
    EXPECT_EQ(list.Line(1), "b");
    EXPECT_EQ(list.Line(2), std::string(piece, 'c'));
    EXPECT_EQ(progress.done, static_cast<std::int64_t>(text.size()));
    EXPECT_GE(progress.reports, 3);

    Fill(list, {"kept"});
    CountingProgress stopping(1);
    EXPECT_THROW(list.ReadFromFile(Path("in"), &stopping), Stopped);
    EXPECT_EQ(stopping.reports, 1) << "stopped after the first piece";
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"kept"}));
}

// A save is written and flushed, then put in place; stopped while it is
// written, it leaves nothing behind.
TEST_F(Files, SavesReportTheirLinesAndStopWhenAsked)
{
    LineList list;
    for (int i = 0; i < 10000; ++i)
        list.Append("line " + std::to_string(i));
    Put("out", "old");
    {
        ResultFile save(Path("out"));
        CountingProgress progress;
        list.WriteTo(save, &progress);
        EXPECT_EQ(progress.done, 8192) << "reported every 4096 lines";
        EXPECT_EQ(Contents(Path("out")), "old") << "in place only once committed";
        save.Commit();
    }
    // "line ", CR LF and the number's 1 to 4 digits.
    EXPECT_EQ(Contents(Path("out")).size(), 10000 * 7 + 10 * 1 + 90 * 2 + 900 * 3 + 9000 * 4);
    {
        ResultFile save(Path("out"));
        CountingProgress stopping(4096);
        EXPECT_THROW(list.WriteTo(save, &stopping), Stopped);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"out"})) << "no temporary file left";
    EXPECT_EQ(Contents(Path("out")).substr(0, 8), "line 0\r\n");
}

// A result file gathers lines into large writes; a line longer than one goes
// on its own, and a descriptor gets its lines on Commit.
TEST_F(Files, ResultFilesSendLinesOnAsTheyCome)
{
    const std::string longLine(3 << 20, 'y'); // longer than a piece
    const std::string middling(1200 << 10, 'm'); // longer than the first piece only
    const std::string_view lines[] = {"a", "b", middling, longLine, "", middling, "c"};
    const std::string written =
        "a\r\nb\r\n" + middling + "\r\n" + longLine + "\r\n\r\n" + middling + "\r\nc\r\n";
    {
        ResultFile file(Path("out"));
        for (std::string_view line : lines)
            file.Append(line);
        EXPECT_EQ(file.Count(), 7);
        file.Commit();
    }
    EXPECT_EQ(Contents(Path("out")), written);

    const int fd = open(Path("descriptor").c_str(), O_WRONLY | O_CREAT | O_TRUNC | kBinary, 0644);
    ASSERT_GE(fd, 0);
    {
        ResultFile file(fd, "descriptor");
        for (std::string_view line : lines)
            file.Append(line);
        file.Flush();
        EXPECT_EQ(Contents(Path("descriptor")), "") << "nothing before Commit";
        file.Commit();
    }
    close(fd);
    EXPECT_EQ(Contents(Path("descriptor")), written);

    if (access("/dev/full", W_OK) != 0)
        return;
    ResultFile full("/dev/full");
    full.Append("x");
    ExpectError<EFWriteError>([&] { full.Commit(); }, "Cannot write file /dev/full");
}

// Lines that fill the first piece of a result file (1 MiB) or one of the
// later ones (2 MiB) to the byte, or miss by a byte either way. After "a"
// and its break, the first piece is full with a line of 1 MiB - 5 bytes; a
// longer line starts a later piece, which it fills at 2 MiB - 2.
TEST_F(Files, LinesAroundThePieceSizesKeepTheirBytes)
{
    constexpr std::size_t kFirst = 1 << 20;
    constexpr std::size_t kLater = 2 << 20;
    for (const std::size_t size : {kFirst - 6, kFirst - 5, kFirst - 4, kLater - 3, kLater - 2, kLater - 1}) {
        const std::string line(size, 'x');
        std::string written;
        {
            ResultFile file(Path("out"));
            for (std::string_view text : {std::string_view("a"), std::string_view(line), std::string_view("b")}) {
                file.Append(text);
                written.append(text).append("\r\n");
            }
            file.Commit();
        }
        EXPECT_EQ(Contents(Path("out")), written) << size;
    }
}

TEST_F(Files, LongLinesAndManyLinesKeepTheirBytes)
{
    const std::string longLine(3 << 20, '\xE8'); // longer than any write buffer
    LineList list;
    Fill(list, {"x", longLine, ""});
    for (int i = 0; i < 50000; ++i)
        list.Append("line " + std::to_string(i));
    list.WriteToFile(Path("out"));
    LineList back;
    back.ReadFromFile(Path("out"));
    EXPECT_EQ(LinesOf(back), LinesOf(list));
}

TEST_F(Files, ReadingWhatCannotBeOpenedRaisesFileOpenErrorAndKeepsTheList)
{
    LineList list;
    Fill(list, {"kept"});
    for (const std::string& path : {Path("missing"), folder_, std::string()})
        ExpectError<EFOpenError>([&] { list.ReadFromFile(path); }, "Cannot open file " + path);
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"kept"}));
}

TEST_F(Files, TargetsThatCannotBeCreatedRaiseFileCreateError)
{
    zrltest::MakeFolder(Path("folder"));
    LineList list;
    Fill(list, {"x"});
    // A name longer than a file name may be is refused before the temporary
    // file, whose name is short enough, is written.
    for (const std::string& path :
         {Path("missing/out"), Path("folder"), Path("folder/"), std::string(), Path(std::string(256, 'n'))})
        ExpectError<EFCreateError>([&] { list.WriteToFile(path); }, "Cannot create file " + path);
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder"}));
}

#ifndef _WIN32 // permission bits are POSIX systems' own
TEST_F(Files, SavingReplacesTheTargetKeepingItsPermissionBits)
{
    Put("out", "old contents");
    chmod(Path("out").c_str(), 0640);
    LineList list;
    Fill(list, {"new"});
    list.WriteToFile(Path("out"));
    EXPECT_EQ(Contents(Path("out")), "new\r\n");
    struct stat status {};
    stat(Path("out").c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"out"}));
}
#endif

TEST_F(Files, SavingUnderTheLongestNameLeavesNothingElse)
{
    // The temporary file beside it must not have a name longer still.
    const std::string name(255, 'n');
    LineList list;
    Fill(list, {"new"});
    list.WriteToFile(Path(name));
    EXPECT_EQ(Contents(Path(name)), "new\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{name}));
}

#ifndef _WIN32 // users and sticky folders are POSIX systems' own
TEST_F(Files, AnothersFileInAStickyFolderIsRefusedBeforeAnythingIsWritten)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to save as another user";
    // A folder like /tmp, a file of root's that anyone may write: another
    // user may write into it but not rename over it, so saving must say so
    // at once rather than after the work.
    chmod(root_.c_str(), 0755);
    chmod(folder_.c_str(), 0755);
    mkdir(Path("shared").c_str(), 01777);
    chmod(Path("shared").c_str(), 01777);
    Put("shared/w", "old");
    chmod(Path("shared/w").c_str(), 0666);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        try {
            FileSave save(Path("shared/w"));
        } catch (const EFCreateError& error) {
            _exit(error.SystemError() == EPERM ? 0 : 1);
        }
        _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(Contents(Path("shared/w")), "old");
    EXPECT_EQ(zrltest::NamesIn(Path("shared")), (std::vector<std::string>{"w"}));
}
#endif

#ifndef _WIN32 // symbolic links need a privilege on Windows, and a save replaces them there
TEST_F(Files, SavingFollowsSymbolicLinks)
{
    zrltest::MakeFolder(Path("real"));
    Put("real/target", "old");
    ASSERT_EQ(symlink("real/target", Path("link").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", Path("dangling").c_str()), 0);
    LineList list;
    Fill(list, {"new"});
    list.WriteToFile(Path("link"));
    list.WriteToFile(Path("dangling"));
    struct stat status {};
    lstat(Path("link").c_str(), &status);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link itself stays a link";
    EXPECT_EQ(Contents(Path("real/target")), "new\r\n");
    EXPECT_EQ(Contents(Path("nowhere")), "new\r\n");
}
#endif

TEST_F(Files, DevicesAreWrittenDirectly)
{
    LineList list;
    Fill(list, {"x"});
    list.WriteToFile(zrltest::kNullDevice);
    if (access("/dev/full", W_OK) == 0)
        ExpectError<EFWriteError>([&] { list.WriteToFile("/dev/full"); }, "Cannot write file /dev/full");
}

#ifndef _WIN32 // Windows has no limit on the size of a file to set
TEST_F(Files, FailedWriteRaisesFileWriteErrorAndKeepsTheOldFile)
{
    Put("out", "old contents");
    LineList list;
    Fill(list, {std::string(1 << 16, 'x')});

    // A file size limit makes the write fail with EFBIG part way.
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto savedSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    ExpectError<EFWriteError>([&] { list.WriteToFile(Path("out")); }, "Cannot write file " + Path("out"));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);

    EXPECT_EQ(Contents(Path("out")), "old contents");
    EXPECT_EQ(Names(), (std::vector<std::string>{"out"}));
}
#endif

TEST_F(Files, UncommittedSaveLeavesNothingBehind)
{
    Put("out", "old");
    {
        FileSave save(Path("out"));
        ASSERT_EQ(write(save.Descriptor(), "new", 3), 3);
    }
    EXPECT_EQ(Contents(Path("out")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"out"}));
}

// The second save's target becomes a folder, which no file can replace:
// the first target, put in place before it, gets its old file back, the
// very same one, or is removed again when there was none.
TEST_F(Files, SavesPutInPlaceTogetherAllOrNone)
{
    for (const bool firstExisted : {true, false}) {
        zrltest::EmptyFolder(folder_);
        if (firstExisted)
            Put("a", "old a");
        Put("b", "old b");
        struct stat before {};
        stat(Path("a").c_str(), &before);
        {
            FileSave a(Path("a"));
            FileSave b(Path("b"));
            ASSERT_EQ(write(a.Descriptor(), "new a", 5), 5);
            ASSERT_EQ(write(b.Descriptor(), "new b", 5), 5);
            unlink(Path("b").c_str());
            zrltest::MakeFolder(Path("b"));
            Put("b/x", "");
            FileSave* const both[] = {&a, &b};
            ExpectError<EFWriteError>([&] { CommitTogether(both); }, "Cannot write file " + Path("b"));
        }
        if (firstExisted) {
            struct stat after {};
            stat(Path("a").c_str(), &after);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(Contents(Path("a")), "old a");
        }
        const std::vector<std::string> left = firstExisted ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{"b"};
        EXPECT_EQ(Names(), left);
    }

    Put("a", "old a");
    zrltest::RemoveAll(Path("b"));
    FileSave a(Path("a"));
    FileSave b(Path("b"));
    ASSERT_EQ(write(a.Descriptor(), "new a", 5), 5);
    ASSERT_EQ(write(b.Descriptor(), "new b", 5), 5);
    FileSave* const both[] = {&a, &b};
    CommitTogether(both);
    EXPECT_EQ(Contents(Path("a")), "new a");
    EXPECT_EQ(Contents(Path("b")), "new b");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
}

namespace {

// What a program that removes temporary files on signals learns of them.
struct RecordingWatch : TemporaryFileWatch {
    void BeginStep() override { ++steps; }
    void EndStep() override { --steps; }
    void Created(const std::string& path) override
    {
        EXPECT_EQ(steps, 1) << "created outside a step";
        EXPECT_EQ(access(path.c_str(), F_OK), 0) << path;
        live.insert(path);
    }
    void Gone(const std::string& path) override { EXPECT_EQ(live.erase(path), 1u) << path; }

    int steps = 0;
    std::set<std::string> live;
};

} // namespace

TEST_F(Files, WatchKnowsEveryTemporaryFileWhileItExists)
{
    RecordingWatch watch;
    Put("kept", "old");
    {
        FileSave committed(Path("out"), &watch);
        FileSave dropped(Path("kept"), &watch);
        EXPECT_EQ(watch.live, (std::set<std::string>{committed.TemporaryPath(), dropped.TemporaryPath()}));
        committed.Commit();
        EXPECT_EQ(watch.live, std::set<std::string>{dropped.TemporaryPath()});
        EXPECT_EQ(watch.steps, 0);
    }
    EXPECT_TRUE(watch.live.empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"kept", "out"}));
    EXPECT_EQ(Contents(Path("kept")), "old");
}
