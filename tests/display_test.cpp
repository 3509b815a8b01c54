// The built zrlconv at a real X server, driven as a person drives it: Xvfb
// with the openbox window manager, keys and window sizes sent by xdotool.
// What the offscreen tests cannot see lives here: the keyboard after a
// dialog, repaints under a message box, the faces drawn, the time a huge
// line takes to open. A failing case leaves a screenshot in the build folder.

#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string kExamples = ZRLCONV_EXAMPLES;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Polls condition until it holds or the time is up; a loaded machine is
// slow, so nothing waits a fixed time instead.
bool WaitFor(const std::function<bool()>& condition, double seconds)
{
    const Clock::time_point start = Clock::now();
    while (!condition()) {
        if (SecondsSince(start) > seconds)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Standard output of a shell command.
std::string Output(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

void Command(const std::string& command)
{
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Starts program with args; environment entries given as NAME=VALUE are set,
// NAME= alone is removed. Standard output and error go to log; keepOpen is a
// descriptor the program inherits.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
            const std::string& log = "/dev/null", int keepOpen = -1)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    prctl(PR_SET_PDEATHSIG, SIGTERM); // nothing outlives a test that crashed or timed out
    for (const std::string& entry : environment) {
        const std::size_t equals = entry.find('=');
        const std::string name = entry.substr(0, equals);
        if (equals + 1 == entry.size())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), entry.c_str() + equals + 1, 1);
    }
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepOpen)
            close(fd);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Ends a process this test started and collects it.
void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const bool ended = WaitFor([pid] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 5);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// A value of /proc/PID/status in kilobytes, VmRSS or VmHWM.
long StatusKilobytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Processor time the process has used, in clock ticks.
long CpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t nameEnd = text.rfind(')'); // the program name may hold spaces
    if (nameEnd == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string field;
    long ticks = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k)
        if (k >= 14)
            ticks += std::stol(field); // user and system time
    return ticks;
}

// Idle: the process spends at most a tick (a cursor blinking) in half a second.
bool GoesIdle(pid_t pid, double seconds)
{
    return WaitFor(
        [pid] {
            const long before = CpuTicks(pid);
            std::this_thread::sleep_for(500ms);
            return CpuTicks(pid) - before <= 1;
        },
        seconds);
}

struct Opening {
    double seconds = 0;
    double growthMegabytes = 0;
};

class WindowAtDisplay : public zrltest::TemporaryFolder {
protected:
    // An X server with a window manager of the case's own. Failing to start
    // them fails the case (a failure in a suite's set-up would only skip it).
    void SetUp() override
    {
        TemporaryFolder::SetUp();
        int displayNumber[2];
        ASSERT_EQ(pipe(displayNumber), 0);
        xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(displayNumber[1]), "-screen", "0", "1024x768x24",
                       "-nolisten", "tcp"},
                      {}, root_ + "/xvfb.log", displayNumber[1]);
        close(displayNumber[1]);
        std::string number;
        char c;
        while (read(displayNumber[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(displayNumber[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start:\n" << zrltest::Contents(root_ + "/xvfb.log");
        setenv("DISPLAY", (":" + number).c_str(), 1);
        // A window manager that gave up on a server still starting is started again.
        ASSERT_TRUE(WaitFor(
            [this] {
                if (openbox_ < 0 || waitpid(openbox_, nullptr, WNOHANG) != 0)
                    openbox_ = Spawn({"openbox", "--sm-disable"}, {}, root_ + "/openbox.log");
                return Output("xprop -root _NET_SUPPORTING_WM_CHECK 2>&1").find("window id") != std::string::npos;
            },
            30))
            << "openbox did not start on display :" << number << ":\n"
            << zrltest::Contents(root_ + "/openbox.log") << "\nXvfb:\n" << zrltest::Contents(root_ + "/xvfb.log");
    }

    void TearDown() override
    {
        if (HasFailure()) {
            const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
            const std::string shot = std::string(ZRLCONV_SCREENSHOTS) + "/display_test-" + test->name() + ".png";
            std::system(("import -window root '" + shot + "'").c_str());
            std::cerr << "screenshot: " << shot << "\nwindow output:\n" << zrltest::Contents(root_ + "/window.log");
        }
        Stop(window_);
        Stop(openbox_);
        Stop(xvfb_);
        TemporaryFolder::TearDown();
    }

    // Starts zrlconv with args and waits for its main window, which gets the focus.
    void StartWindow(const std::vector<std::string>& args = {})
    {
        std::vector<std::string> command = {ZRLCONV_WINDOW};
        command.insert(command.end(), args.begin(), args.end());
        window_ = Spawn(command, {}, root_ + "/window.log");
        mainWindow_ = AwaitWindow("ZRLConv - Export ZRL 2 do ZRL 1");
    }

    // The visible window of zrlconv with this title, empty when there is none.
    std::string VisibleWindow(const std::string& title) const
    {
        std::istringstream ids(Output("xdotool search --all --onlyvisible --pid " + std::to_string(window_) +
                                      " --name '^" + title + "$' 2>/dev/null"));
        std::string id;
        ids >> id;
        return id;
    }

    // Whether zrlconv still runs; once it has ended it is collected.
    bool WindowRunning()
    {
        if (window_ > 0 && waitpid(window_, nullptr, WNOHANG) != 0)
            window_ = -1;
        return window_ > 0;
    }

    // Waits for the window and gives it the keyboard, as a person looking at
    // it before typing.
    std::string AwaitWindow(const std::string& title, double seconds = 30)
    {
        std::string id;
        WaitFor([&] { return !WindowRunning() || !(id = VisibleWindow(title)).empty(); }, seconds);
        if (id.empty()) {
            ADD_FAILURE() << "no window \"" << title << "\" within " << seconds << " s"
                          << (WindowRunning() ? "" : ": zrlconv has ended");
            return id;
        }
        Command("xdotool windowfocus --sync " + id);
        return id;
    }

    void Keys(const std::string& keys) { Command("xdotool key " + keys); }
    void Type(const std::string& text) { Command("xdotool type --delay 20 '" + text + "'"); }

    // Alt+O, the file name, then Enter and at once Alt+U: the time until the
    // window answers with the save dialog, and how much the process grew.
    Opening OpenAndAnswer(const std::string& path, double seconds)
    {
        StartWindow();
        Keys("alt+o");
        AwaitWindow("Otevřít");
        Type(path);
        const long before = StatusKilobytes(window_, "VmRSS");
        const Clock::time_point start = Clock::now();
        Keys("Return alt+u");
        Opening opening;
        EXPECT_FALSE(AwaitWindow("Uložit jako", seconds).empty()) << path;
        opening.seconds = SecondsSince(start);
        EXPECT_TRUE(GoesIdle(window_, 30)) << path;
        opening.growthMegabytes = static_cast<double>(StatusKilobytes(window_, "VmHWM") - before) / 1024;
        Stop(window_);
        window_ = -1;
        return opening;
    }

    pid_t xvfb_ = -1;
    pid_t openbox_ = -1;
    pid_t window_ = -1;
    std::string mainWindow_;
};

TEST_F(WindowAtDisplay, AccessKeysWorkAtOnceAfterTheFileDialogs)
{
    StartWindow();
    Keys("alt+o");
    AwaitWindow("Otevřít");
    Type(kExamples + "/season.zrl2");
    Keys("Return alt+k"); // with the dialog's completion list still up
    // Converting takes no keys until it ends; on a busy machine that is not
    // at once.
    EXPECT_TRUE(GoesIdle(window_, 30));
    Keys("alt+u");
    AwaitWindow("Uložit jako");
    Type(Path("season.zrl1"));
    Keys("Return");
    const std::string expected = zrltest::Contents(kExamples + "/season.zrl1");
    EXPECT_TRUE(WaitFor([&] { return zrltest::Contents(Path("season.zrl1")) == expected; }, 30))
        << "saved: " << zrltest::Contents(Path("season.zrl1"));
}

TEST_F(WindowAtDisplay, KeysPressedTogetherOpenOneDialog)
{
    StartWindow({kExamples + "/season.zrl2"});
    Keys("alt+o alt+u alt+k");
    AwaitWindow("Otevřít");
    // The later buttons answer their keys after a short flash: once the
    // window has nothing left to do, a second dialog would be up.
    EXPECT_TRUE(GoesIdle(window_, 30));
    EXPECT_TRUE(VisibleWindow("Uložit jako").empty()) << "a second dialog over the first";
    Keys("Escape");
    EXPECT_TRUE(GoesIdle(window_, 30));
    Keys("alt+u");
    EXPECT_FALSE(AwaitWindow("Uložit jako").empty()) << "the commands work again once the dialog is closed";
}

TEST_F(WindowAtDisplay, FileNamedAtStartIsOpened)
{
    StartWindow({kExamples + "/season.zrl2"});
    // The access keys work whatever has the focus: the input list, the memo.
    Command("xdotool mousemove --window " + mainWindow_ + " 300 100 click 1 key alt+k");
    EXPECT_TRUE(GoesIdle(window_, 30)); // converting takes no keys until it ends
    Command("xdotool mousemove --window " + mainWindow_ + " 60 250 click 1 key alt+u");
    AwaitWindow("Uložit jako");
    Type(Path("season.zrl1"));
    Keys("Return");
    const std::string expected = zrltest::Contents(kExamples + "/season.zrl1");
    EXPECT_TRUE(WaitFor([&] { return zrltest::Contents(Path("season.zrl1")) == expected; }, 30));
}

TEST_F(WindowAtDisplay, ResizingUnderChybaKonverzeKeepsTheWindowGoing)
{
    // Converted once, so that the next run empties full output lists.
    StartWindow();
    for (const std::string& record : {kExamples + "/season.zrl2", Put("not-a-record.zrl2", "not\r\na\r\nrecord\r\n")}) {
        Keys("alt+o");
        AwaitWindow("Otevřít");
        Type(record);
        Keys("Return alt+k");
        EXPECT_TRUE(GoesIdle(window_, 30)); // converting takes no keys until it ends
    }
    AwaitWindow("ZRLConv");
    for (const char* size : {"700 500", "640 420", "800 600", "600 380"})
        Command("xdotool windowsize --sync " + mainWindow_ + " " + size);
    ASSERT_TRUE(WindowRunning()) << "the window died under the box";
    EXPECT_TRUE(GoesIdle(window_, 30)) << "the window keeps working after the repaints";

    // Enter closes the box, and the next access key works at once.
    Keys("Return alt+o");
    EXPECT_FALSE(AwaitWindow("Otevřít").empty());
    EXPECT_TRUE(WindowRunning());
}

TEST_F(WindowAtDisplay, MessageBoxesShowTheirWholeTextAndCaption)
{
    // The width of a window as the X server has it.
    const auto width = [](const std::string& id) {
        const std::string geometry = Output("xdotool getwindowgeometry " + id);
        const std::size_t at = geometry.find("Geometry: ");
        return at == std::string::npos ? 0 : std::stoi(geometry.substr(at + 10));
    };
    StartWindow({Path(std::string(80, 'x') + ".zrl2")});
    const std::string longMessage = AwaitWindow("ZRLConv");
    EXPECT_GT(width(longMessage), 400) << "the box takes the width its message needs";
    // Keys typed while the window manager hands the keyboard back to the
    // main window reach no window at all, so this one waits for it.
    Keys("Return");
    EXPECT_TRUE(WaitFor([this] { return VisibleWindow("ZRLConv").empty(); }, 30));
    AwaitWindow("ZRLConv - Export ZRL 2 do ZRL 1");
    Keys("alt+o");
    AwaitWindow("Otevřít");
    Type(Put("not-a-record.zrl2", "not a record\r\n"));
    Keys("Return alt+k");
    const std::string chybaKonverze = AwaitWindow("ZRLConv");
    EXPECT_GE(width(chybaKonverze), 220) << "a short message leaves room for the caption";
}

TEST_F(WindowAtDisplay, DrawnInTahomaWithItsIcon)
{
    StartWindow({kExamples + "/season.zrl2"});
    ASSERT_TRUE(GoesIdle(window_, 30));
    // The faces drawn are the font files the process has mapped.
    std::string maps = zrltest::Contents("/proc/" + std::to_string(window_) + "/maps");
    std::transform(maps.begin(), maps.end(), maps.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_NE(maps.find("/tahoma.ttf\n"), std::string::npos) << "Tahoma is drawn";
    EXPECT_NE(maps.find("/tahomabd.ttf\n"), std::string::npos) << "Tahoma Bold is drawn";
    // Qt's stand-in is one icon of 48 pixels; the window's own is drawn at every size.
    EXPECT_NE(Output("xprop -id " + mainWindow_ + " _NET_WM_ICON").find("Icon (16 x 16)"), std::string::npos)
        << "the window has its icon";
}

// Within twice the time of opening a million events (67 MB), plus a second;
// growing by at most 150 MB beyond the file (megabytes of 2^20 bytes).
// Generous bounds: this checks that the window does not freeze; the figures
// themselves are printed.
TEST_F(WindowAtDisplay, HugeLinesOpenWithinTheBound)
{
    const auto generate = [this](const std::string& name, const std::string& kind, const std::string& count) {
        Command(std::string(ZRLCONV_GENERATE_RECORD) + " " + kind + " " + count + " > " + Path(name));
        return Path(name);
    };
    const Opening events = OpenAndAnswer(generate("events.zrl2", "events", "1000000"), 60);
    std::printf("1,000,000 events: answered after %.2f s, grew %.0f MB\n", events.seconds, events.growthMegabytes);
    const double bound = 2 * events.seconds + 1;
    const struct {
        const char* name;
        const char* kind;
        const char* count;
    } records[] = {
        {"long-line.zrl2", "long-line", "50000000"},
        {"leading-spaces.zrl2", "leading-spaces", "10000000"},
    };
    for (const auto& record : records) {
        const std::string path = generate(record.name, record.kind, record.count);
        const double growthBound = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20) + 150;
        const Opening opening = OpenAndAnswer(path, bound + 10);
        std::printf("%s: answered after %.2f s (bound %.2f s), grew %.0f MB (bound %.0f MB)\n", record.name,
                    opening.seconds, bound, opening.growthMegabytes, growthBound);
        EXPECT_LE(opening.seconds, bound) << record.name;
        EXPECT_LE(opening.growthMegabytes, growthBound) << record.name;
    }
}

using WindowWithoutDisplay = zrltest::TemporaryFolder;

// Without a display there is no window: one line says so, and the status is 1.
TEST_F(WindowWithoutDisplay, SaysSoInOneLine)
{
    const std::string log = Path("stderr");
    const struct {
        const char* display;
        const char* message;
    } cases[] = {
        {"DISPLAY=", "zrlconv: the window needs a display, and DISPLAY is not set\n"},
        {"DISPLAY=:1999", "zrlconv: cannot show the window on display :1999\n"}, // no server there
    };
    for (const auto& c : cases) {
        const pid_t window = Spawn({ZRLCONV_WINDOW}, {c.display, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, log);
        int status = 0;
        ASSERT_EQ(waitpid(window, &status, 0), window);
        EXPECT_TRUE(WIFEXITED(status)) << c.display << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.display;
        EXPECT_EQ(zrltest::Contents(log), c.message) << c.display;
    }
}

} // namespace
