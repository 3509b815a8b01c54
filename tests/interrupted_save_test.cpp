// zrlconv-cli cut off while it saves a large record: by a signal, by a pipe
// that closes, by a result that cannot be put in place. No temporary file
// stays behind, and the results hold either their old contents or the whole
// new ones, both alike.

#include "cli_runner.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

using zrltest::CliResult;
using zrltest::Contents;
using zrltest::NamesIn;

namespace {

using namespace std::chrono_literals;

const std::string kOldOutput = "old output";
const std::string kOldPairs = "old pairs";

class InterruptedSave : public zrltest::CliFolder {
protected:
    // One large record for all the tests (100,000 events, about 7 MB), and
    // its results.
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/zrlconv-large-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        large_ = pattern;
        const std::string record = large_ + "/big.zrl2";
        ASSERT_EQ(std::system((ZRLCONV_GENERATE_RECORD " events 100000 >" + record).c_str()), 0);
        ASSERT_EQ(std::system((ZRLCONV_CLI " --pairs " + large_ + "/big.pairs " + record + " " + large_ + "/big.zrl1").c_str()), 0);
        newOutput_ = Contents(large_ + "/big.zrl1");
        newPairs_ = Contents(large_ + "/big.pairs");
    }

    static void TearDownTestSuite()
    {
        zrltest::RemoveAll(large_);
    }

    void SetUp() override
    {
        CliFolder::SetUp();
        ASSERT_EQ(link((large_ + "/big.zrl2").c_str(), Path("big.zrl2").c_str()), 0);
    }

    void PutOldResults()
    {
        Put("out", kOldOutput);
        Put("pairs", kOldPairs);
    }

    // Both results old or both whole and new, and nothing else in folder.
    void ExpectOldOrNew(const std::string& folder, const std::string& what) const
    {
        EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"big.zrl2", "out", "pairs"})) << what;
        const std::string output = Contents(folder + "/out");
        const std::string pairs = Contents(folder + "/pairs");
        const bool old = output == kOldOutput && pairs == kOldPairs;
        const bool whole = output == newOutput_ && pairs == newPairs_;
        EXPECT_TRUE(old || whole) << what << ": " << output.size() << " and " << pairs.size() << " bytes";
    }

    // Waits until a temporary file of a save shows among the hidden names
    // of folder that start with prefix, lets delay pass and stops the
    // program. True when it stopped with that temporary file still there:
    // in the middle of the save.
    bool StopInTheSave(pid_t child, const std::string& folder, const std::string& prefix,
                       std::chrono::microseconds delay) const
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!HasTemporaryFile(folder, prefix)) {
            siginfo_t info{};
            if (std::chrono::steady_clock::now() > deadline ||
                (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child))
                return false;
            std::this_thread::sleep_for(100us); // the save takes milliseconds; leave the cores to it
        }
        std::this_thread::sleep_for(delay);
        kill(child, SIGSTOP);
        siginfo_t info{};
        waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WEXITED | WNOWAIT);
        return info.si_code == CLD_STOPPED && HasTemporaryFile(folder, prefix);
    }

    // The writing end of the named pipe at path, opened once child has
    // opened it to read; -1 when child ended first.
    static int OpenOnceRead(const std::string& path, pid_t child)
    {
        for (;;) {
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                fcntl(fd, F_SETFL, 0);
                return fd;
            }
            siginfo_t info{};
            if (errno != ENXIO ||
                (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child))
                return -1;
            std::this_thread::sleep_for(100us);
        }
    }

    static bool HasTemporaryFile(const std::string& folder, const std::string& prefix)
    {
        for (const std::string& name : NamesIn(folder))
            if (name.starts_with("." + prefix))
                return true;
        return false;
    }

    static inline std::string newOutput_;
    static inline std::string newPairs_;

private:
    static inline std::string large_;
};

} // namespace

TEST_F(InterruptedSave, SignalsLeaveNoTemporaryFileAndEveryResultWhole)
{
    // Ctrl-\ would leave a core file beside the results.
    const rlimit noCoreFile{0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFile);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGXCPU}) {
        int inTheSave = 0;
        // From the moment the first temporary file shows: while the output is
        // written, while it is flushed, and around putting both in place.
        for (const std::chrono::microseconds delay : {0us, 4000us, 20000us}) {
            const std::string what = std::string(strsignal(signal)) + " " + std::to_string(delay.count()) + " us in";
            PutOldResults();
            const pid_t child = Start({"--pairs", "pairs", "big.zrl2", "out"});
            inTheSave += StopInTheSave(child, folder_, "out", delay);
            kill(child, signal);
            kill(child, SIGCONT);
            const CliResult result = Finish(child);
            EXPECT_TRUE(result.signal == signal || result.status == 0) << what << ": " << result.err;
            ExpectOldOrNew(folder_, what);
        }
        EXPECT_GT(inTheSave, 0) << strsignal(signal) << " never came in the middle of a save";
    }

    // Before anything is saved: the record comes through a named pipe that
    // has given only its first lines, so the program is still reading it
    // when the signal comes.
    PutOldResults();
    const std::string pipe = Path("coming.zrl2");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const pid_t child = Start({"--pairs", "pairs", "coming.zrl2", "out"});
    const int writer = OpenOnceRead(pipe, child);
    ASSERT_GE(writer, 0) << "the program never opened the record";
    const std::string firstLines = Contents(Path("big.zrl2")).substr(0, 4096); // within the pipe's buffer
    const auto previous = signal(SIGPIPE, SIG_IGN); // a program gone early fails the check below instead
    EXPECT_EQ(write(writer, firstLines.data(), firstLines.size()), static_cast<ssize_t>(firstLines.size()));
    signal(SIGPIPE, previous);
    kill(child, SIGTERM);
    close(writer);
    EXPECT_EQ(Finish(child).signal, SIGTERM);
    unlink(pipe.c_str());
    ExpectOldOrNew(folder_, "terminated while reading");
}

TEST_F(InterruptedSave, SignalEndsABatchWithoutTemporaryFiles)
{
    mkdir(Path("out").c_str(), 0755);
    std::vector<std::string> args{"--output-dir", "out", "--pairs-dir", "out"};
    for (const char* name : {"a", "b", "c", "d"}) {
        ASSERT_EQ(link(Path("big.zrl2").c_str(), Path(std::string(name) + ".zrl2").c_str()), 0);
        args.push_back(std::string(name) + ".zrl2");
    }
    int inTheSave = 0;
    for (const std::chrono::microseconds delay : {0us, 10000us}) {
        zrltest::EmptyFolder(Path("out"));
        const pid_t child = Start(args);
        inTheSave += StopInTheSave(child, Path("out"), "", delay);
        kill(child, SIGINT);
        kill(child, SIGCONT);
        const CliResult result = Finish(child);
        EXPECT_TRUE(result.signal == SIGINT || result.status == 0) << result.err;
        // Each record saved whole, both its results, or not at all.
        for (const char* name : {"a", "b", "c", "d"}) {
            const std::string output = Contents(Path("out/") + name + ".zrl1");
            const std::string pairs = Contents(Path("out/") + name + ".pairs");
            EXPECT_TRUE((output.empty() && pairs.empty()) || (output == newOutput_ && pairs == newPairs_)) << name;
        }
        for (const std::string& name : NamesIn(Path("out")))
            EXPECT_NE(name.front(), '.') << name << " left behind";
    }
    EXPECT_GT(inTheSave, 0) << "the signal never came in the middle of a save";
}

TEST_F(InterruptedSave, PipeThatClosesEndsWithSigpipeAndNoTemporaryFile)
{
    PutOldResults();
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    close(ends[0]); // nobody reads
    const pid_t child = Start({"--pairs", "pairs", "big.zrl2", "-"}, {.outputDescriptor = ends[1]});
    close(ends[1]);
    const CliResult result = Finish(child);
    EXPECT_EQ(result.signal, SIGPIPE);
    EXPECT_EQ(Names(), (std::vector<std::string>{"big.zrl2", "out", "pairs"}));
    EXPECT_EQ(Contents(Path("pairs")), kOldPairs);
}

// The pairs are put in place after the output; when that fails, the output
// put in place before them gets its old file back, the very same one, or is
// removed again when there was none.
TEST_F(InterruptedSave, PairsThatCannotBePutInPlaceLeaveTheOutputAsItWas)
{
    for (const bool outputExisted : {true, false}) {
        bool tried = false;
        for (int attempt = 0; attempt < 5 && !tried; ++attempt) {
            zrltest::RemoveAll(Path("pairs"));
            PutOldResults();
            if (!outputExisted)
                unlink(Path("out").c_str());
            struct stat before {};
            stat(Path("out").c_str(), &before);
            const pid_t child = Start({"--pairs", "pairs", "big.zrl2", "out"});
            tried = StopInTheSave(child, folder_, "pairs", 0us);
            if (tried) {
                // The pairs' target becomes a folder that a file cannot replace.
                unlink(Path("pairs").c_str());
                mkdir(Path("pairs").c_str(), 0755);
                Put("pairs/x", "");
            }
            kill(child, SIGCONT);
            const CliResult result = Finish(child);
            if (!tried)
                continue;
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.err, "zrlconv-cli: Cannot write file pairs: Is a directory\n");
            if (outputExisted) {
                EXPECT_EQ(Names(), (std::vector<std::string>{"big.zrl2", "out", "pairs"}));
                struct stat after {};
                stat(Path("out").c_str(), &after);
                EXPECT_EQ(after.st_ino, before.st_ino) << "the old file itself is back";
                EXPECT_EQ(Contents(Path("out")), kOldOutput);
            } else {
                EXPECT_EQ(Names(), (std::vector<std::string>{"big.zrl2", "pairs"}));
            }
        }
        EXPECT_TRUE(tried) << "never stopped in the middle of the save";
    }
}
