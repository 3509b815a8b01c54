// The built zrlconv at a real X server, driven as a person drives it: Xvfb
// with the openbox window manager, keys and window sizes sent by xdotool.
// What the offscreen tests cannot see lives here: the keyboard after a
// dialog, repaints under a message box and during long work, the faces
// drawn, how soon Escape and closing end the work, what a screen reader finds
// at the accessibility bus. A failing case leaves a screenshot in the build
// folder.

#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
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

// A rectangle in the window, as left, top, width and height in pixels.
struct Rect {
    int x, y, width, height;
};

// Where the window's parts stand at its size at start.
constexpr Rect kWholeWindow{0, 0, 599, 377};
constexpr Rect kButton1{8, 8, 75, 25};
constexpr Rect kProgressBar{251, 12, 101, 17};
constexpr Rect kLabel1{360, 12, 176, 16};
constexpr Rect kMemo1{8, 168, 121, 201};
constexpr Rect kOutputRows{138, 210, 453, 157}; // the output list within its frame

// A picture of the window as the screen shows it, three bytes a pixel.
struct Picture {
    std::string pixels; // of kWholeWindow

    // The pixels of part, row by row.
    std::string Of(const Rect& part) const
    {
        std::string bytes;
        for (int y = part.y; y < part.y + part.height; ++y)
            bytes += pixels.substr(static_cast<std::size_t>((y * kWholeWindow.width + part.x) * 3),
                                   static_cast<std::size_t>(part.width * 3));
        return bytes;
    }

    // Whether part is all of one colour: nothing drawn on it.
    bool Blank(const Rect& part) const
    {
        const std::string bytes = Of(part);
        for (std::size_t at = 3; at < bytes.size(); at += 3)
            if (bytes.compare(at, 3, bytes, 0, 3) != 0)
                return false;
        return true;
    }
};

const std::string kTitle = "ZRLConv - Export ZRL 2 do ZRL 1";

// Qt at the accessibility bus even where no screen reader has asked for it.
const std::string kAtTheBus = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1";

// An accessible as a screen reader finds it: its role, its name and its place
// on the screen.
struct Accessible {
    int depth = 0;
    std::string role;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    std::string value; // empty when it has none
};

// The accessibles of a tree as the helper prints them, a line each.
std::vector<Accessible> ParseAccessibles(const std::string& printed)
{
    std::vector<Accessible> accessibles;
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Accessible accessible;
        std::string depth, place;
        std::getline(fields, depth, '\t');
        std::getline(fields, accessible.role, '\t');
        std::getline(fields, accessible.name, '\t');
        std::getline(fields, place, '\t');
        std::getline(fields, accessible.value);
        accessible.depth = std::atoi(depth.c_str());
        std::istringstream(place) >> accessible.x >> accessible.y >> accessible.width >> accessible.height;
        accessibles.push_back(accessible);
    }
    return accessibles;
}

// The first accessible with this role and name; none when there is none.
const Accessible* Find(const std::vector<Accessible>& accessibles, const std::string& role, const std::string& name)
{
    const auto found = std::find_if(accessibles.begin(), accessibles.end(), [&](const Accessible& accessible) {
        return accessible.role == role && accessible.name == name;
    });
    return found == accessibles.end() ? nullptr : &*found;
}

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
            const bool taken = std::system(("import -window root '" + shot + "'").c_str()) == 0;
            std::cerr << (taken ? "screenshot: " : "no screenshot could be taken: ") << shot << "\nwindow output:\n" << zrltest::Contents(root_ + "/window.log");
        }
        Stop(window_);
        Stop(bus_);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        Stop(openbox_);
        Stop(xvfb_);
        TemporaryFolder::TearDown();
    }

    // A D-Bus session of the case's own, as a desktop has one: asked for the
    // accessibility bus, it starts at-spi2-core's bus and registry. The
    // programs started after this join it.
    void StartSessionBus()
    {
        int address[2];
        ASSERT_EQ(pipe(address), 0);
        bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(address[1])}, {},
                     root_ + "/dbus.log", address[1]);
        close(address[1]);
        std::string line;
        char c;
        while (read(address[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(address[0]);
        ASSERT_FALSE(line.empty()) << "no D-Bus session:\n" << zrltest::Contents(root_ + "/dbus.log");
        setenv("DBUS_SESSION_BUS_ADDRESS", line.c_str(), 1);
    }

    // What a screen reader finds of zrlconv once it shows a window with this
    // title; zrlconv must have been started with kAtTheBus.
    std::vector<Accessible> AccessiblesOf(const std::string& title)
    {
        return ParseAccessibles(
            Output(std::string(ZRLCONV_ACCESSIBLE_TREE) + " " + std::to_string(window_) + " '" + title + "'"));
    }

    // Sizes the main window and waits until the screen reader finds it so;
    // the accessibles then.
    std::vector<Accessible> ResizeTo(int width, int height, const std::string& size)
    {
        Command("xdotool windowsize --sync " + mainWindow_ + " " + std::to_string(width) + " " +
                std::to_string(height));
        std::vector<Accessible> accessibles;
        const bool sized = WaitFor(
            [&] {
                accessibles = AccessiblesOf(kTitle);
                const Accessible* frame = Find(accessibles, "frame", kTitle);
                return frame && std::to_string(frame->width) + "x" + std::to_string(frame->height) == size;
            },
            30);
        EXPECT_TRUE(sized) << "never " << size;
        return accessibles;
    }

    // Starts zrlconv with args and environment (as Spawn takes it) and waits
    // for its main window, which gets the focus. Qt keeps what its file
    // dialogs were last left at in a settings folder of the case's own.
    void StartWindow(const std::vector<std::string>& args = {}, std::vector<std::string> environment = {})
    {
        std::vector<std::string> command = {ZRLCONV_WINDOW};
        command.insert(command.end(), args.begin(), args.end());
        environment.push_back("XDG_CONFIG_HOME=" + root_ + "/config");
        window_ = Spawn(command, environment, root_ + "/window.log");
        mainWindow_ = AwaitWindow(kTitle);
    }

    // Ends zrlconv, as closing its window does.
    void StopWindow()
    {
        Stop(window_);
        window_ = -1;
    }

    // The visible windows of zrlconv with this title.
    std::vector<std::string> VisibleWindows(const std::string& title) const
    {
        std::istringstream ids(Output("xdotool search --all --onlyvisible --pid " + std::to_string(window_) +
                                      " --name '^" + title + "$' 2>/dev/null"));
        std::vector<std::string> found;
        for (std::string id; ids >> id;)
            found.push_back(id);
        return found;
    }

    // The visible window of zrlconv with this title, empty when there is none.
    std::string VisibleWindow(const std::string& title) const
    {
        const std::vector<std::string> found = VisibleWindows(title);
        return found.empty() ? std::string() : found.front();
    }

    // Waits for a window with this title besides the one given, and gives it
    // the keyboard: a question over a dialog of the same title.
    std::string AwaitWindowBesides(const std::string& title, const std::string& besides)
    {
        std::string id;
        WaitFor(
            [&] {
                for (const std::string& found : VisibleWindows(title))
                    if (found != besides)
                        id = found;
                return !id.empty() || !WindowRunning();
            },
            30);
        if (id.empty()) {
            ADD_FAILURE() << "no second window \"" << title << "\"";
            return id;
        }
        Command("xdotool windowfocus --sync " + id);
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

    // A generated record of ten million events, 700 MB: long enough work
    // that whatever a case does meanwhile happens while it is under way.
    std::string LargeRecord()
    {
        const std::string path = Path("large.zrl2");
        Command(std::string(ZRLCONV_GENERATE_RECORD) + " events 10000000 > " + path);
        return path;
    }

    // Where the window's top left corner is on the screen.
    std::pair<int, int> Origin() const
    {
        const std::string geometry = Output("xwininfo -id " + mainWindow_);
        const auto number = [&](const std::string& label) {
            const std::size_t at = geometry.find(label);
            return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + label.size());
        };
        return {number("Absolute upper-left X:"), number("Absolute upper-left Y:")};
    }

    // The window as the screen shows it now.
    Picture Shot() const
    {
        const auto [x, y] = Origin();
        return {Output("import -window root -crop " + std::to_string(kWholeWindow.width) + "x" +
                       std::to_string(kWholeWindow.height) + "+" + std::to_string(x) + "+" + std::to_string(y) +
                       " +repage -depth 8 rgb:-")};
    }

    // Waits until the window shows its progress bar: work under way for a
    // while.
    bool AwaitProgressBar()
    {
        return WaitFor([this] { return !Shot().Blank(kProgressBar); }, 120);
    }

    // Whether picture shows work under way: Otevřít greyed, unlike in
    // reference, a picture of the window at rest.
    static bool UnderWay(const Picture& picture, const Picture& reference)
    {
        return picture.Of(kButton1) != reference.Of(kButton1);
    }

    // Covers the window with another, starts work by start, and takes the
    // cover away again: the window must be drawn again within 0.7 s, showing
    // its work under way. reference shows the window at rest, and its about
    // text never changes.
    void ExpectDrawnWhenUncovered(const Picture& reference, const std::string& during,
                                  const std::function<void()>& start)
    {
        const auto [x, y] = Origin();
        const pid_t cover = Spawn({"xmessage", "-geometry",
                                   "640x440+" + std::to_string(x - 20) + "+" + std::to_string(y - 40),
                                   "covering the window"});
        std::string coverWindow;
        WaitFor(
            [&] {
                coverWindow = Output("xdotool search --onlyvisible --class '^Xmessage$' 2>/dev/null | head -1");
                return !coverWindow.empty();
            },
            30);
        ASSERT_FALSE(coverWindow.empty()) << during << ": no window to cover it with";
        coverWindow.pop_back(); // the line break
        EXPECT_TRUE(WaitFor([&] { return Shot().Of(kMemo1) != reference.Of(kMemo1); }, 30))
            << during << ": the window was never covered";

        start();
        Command("xdotool windowunmap --sync " + coverWindow);
        const Clock::time_point uncovered = Clock::now();
        Picture drawn;
        double seconds = 0;
        const bool redrawn = WaitFor(
            [&] {
                seconds = SecondsSince(uncovered);
                drawn = Shot();
                return drawn.Of(kMemo1) == reference.Of(kMemo1) && UnderWay(drawn, reference);
            },
            30);
        Stop(cover);
        std::printf("%s: drawn %.2f s after it was uncovered\n", during.c_str(), seconds);
        EXPECT_TRUE(redrawn) << during << ": never drawn again while the work was under way";
        EXPECT_LE(seconds, 0.7) << during;
    }

    // Presses key while work is under way; the window must be at rest again
    // within 0.5 s, from the key to the start of the first picture that shows
    // it. What it shows then.
    Picture ExpectEndedAfter(const std::string& key, const Picture& reference, const std::string& during)
    {
        Keys(key);
        const Clock::time_point pressed = Clock::now();
        Picture ended;
        double seconds = 0;
        const bool atRest = WaitFor(
            [&] {
                seconds = SecondsSince(pressed);
                ended = Shot();
                return !UnderWay(ended, reference);
            },
            30);
        std::printf("%s: ended %.2f s after %s\n", during.c_str(), seconds, key.c_str());
        EXPECT_TRUE(atRest) << during;
        EXPECT_LE(seconds, 0.5) << during;
        EXPECT_TRUE(ended.Blank(kProgressBar)) << during;
        return ended;
    }

    pid_t xvfb_ = -1;
    pid_t openbox_ = -1;
    pid_t bus_ = -1;
    pid_t window_ = -1;
    std::string mainWindow_;
};

TEST_F(WindowAtDisplay, AccessKeysWorkAtOnceAfterTheFileDialogs)
{
    StartWindow();
    Keys("alt+o");
    AwaitWindow("Otevřít");
    Type(kExamples + "/season.zrl2");
    Keys("Return"); // the dialog's completion list still up
    EXPECT_TRUE(GoesIdle(window_, 30)); // opened: no command starts while one works
    Keys("alt+k");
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
        Keys("Return");
        EXPECT_TRUE(GoesIdle(window_, 30)); // opened: no command starts while one works
        Keys("alt+k");
        EXPECT_TRUE(GoesIdle(window_, 30));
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
    AwaitWindow(kTitle);
    Keys("alt+o");
    AwaitWindow("Otevřít");
    Type(Put("not-a-record.zrl2", "not a record\r\n"));
    Keys("Return");
    EXPECT_TRUE(GoesIdle(window_, 30)); // opened: no command starts while one works
    Keys("alt+k");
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

// Records of huge lines open whole, in memory that grows by at most 150 MB
// beyond the file (megabytes of 2^20 bytes), and the window answers at once
// afterwards.
TEST_F(WindowAtDisplay, HugeLinesOpenAndTheWindowAnswers)
{
    const struct {
        const char* name;
        const char* kind;
        const char* count;
    } records[] = {
        {"long-line.zrl2", "long-line", "50000000"},
        {"leading-spaces.zrl2", "leading-spaces", "10000000"},
    };
    for (const auto& record : records) {
        const std::string path = Path(record.name);
        Command(std::string(ZRLCONV_GENERATE_RECORD) + " " + record.kind + " " + record.count + " > " + path);
        StartWindow();
        Keys("alt+o");
        AwaitWindow("Otevřít");
        Type(path);
        const long before = StatusKilobytes(window_, "VmRSS");
        Keys("Return");
        EXPECT_TRUE(GoesIdle(window_, 60)) << record.name;
        const double growth = static_cast<double>(StatusKilobytes(window_, "VmHWM") - before) / 1024;
        const double growthBound = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20) + 150;
        std::printf("%s: grew %.0f MB (bound %.0f MB)\n", record.name, growth, growthBound);
        EXPECT_LE(growth, growthBound) << record.name;
        Keys("alt+u");
        EXPECT_FALSE(AwaitWindow("Uložit jako").empty()) << record.name;
        StopWindow();
    }
}

// A large record opened and converted: uncovered meanwhile, the window is
// drawn again within 0.7 s, and its progress bar moves, as a screen reader
// hears it too.
TEST_F(WindowAtDisplay, DrawnAndShowingProgressDuringLongWork)
{
    const std::string record = LargeRecord();
    StartSessionBus();
    StartWindow({}, {kAtTheBus});
    ASSERT_TRUE(GoesIdle(window_, 30));
    const Picture reference = Shot();
    ASSERT_TRUE(reference.Blank(kProgressBar)) << "no progress bar without work";

    Keys("alt+o");
    const std::string dialog = AwaitWindow("Otevřít");
    Type(record);
    ExpectDrawnWhenUncovered(reference, "opening", [&] {
        Command("xdotool windowfocus --sync " + dialog);
        Keys("Return");
    });
    ASSERT_TRUE(GoesIdle(window_, 120));
    AwaitWindow(kTitle);
    ExpectDrawnWhenUncovered(reference, "converting", [&] {
        Command("xdotool windowfocus --sync " + mainWindow_);
        Keys("alt+k");
    });
    ASSERT_TRUE(GoesIdle(window_, 120));
    EXPECT_FALSE(Shot().Blank(kOutputRows)) << "converted";

    // Converted again: the bar moves, and a screen reader finds it with its
    // value.
    AwaitWindow(kTitle);
    Keys("alt+k");
    ASSERT_TRUE(AwaitProgressBar());
    const std::string before = Shot().Of(kProgressBar);
    EXPECT_TRUE(WaitFor([&] { return Shot().Of(kProgressBar) != before; }, 60)) << "the bar never moved";
    const std::vector<Accessible> accessibles = AccessiblesOf(kTitle);
    const Accessible* bar = Find(accessibles, "progress bar", "Průběh");
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(std::atoi(bar->value.c_str()), 0) << "the value a screen reader hears: " << bar->value;
    EXPECT_LE(std::atoi(bar->value.c_str()), 100);
    ASSERT_TRUE(GoesIdle(window_, 120));
    EXPECT_TRUE(Shot().Blank(kProgressBar)) << "the bar goes with the work";
}

// Escape ends an opening or a conversion within half a second, and closing
// the window ends the program as soon: the opening leaves no record, the
// conversion no lines.
TEST_F(WindowAtDisplay, EscapeAndClosingEndLongWorkAtOnce)
{
    const std::string record = LargeRecord();
    StartWindow();
    ASSERT_TRUE(GoesIdle(window_, 30));
    const Picture reference = Shot();
    Keys("alt+o");
    AwaitWindow("Otevřít");
    Type(record);
    Keys("Return");
    AwaitWindow(kTitle);
    ASSERT_TRUE(WaitFor([&] { return UnderWay(Shot(), reference); }, 30));
    const Picture stoppedOpening = ExpectEndedAfter("Escape", reference, "opening");
    EXPECT_EQ(stoppedOpening.Of(kWholeWindow), reference.Of(kWholeWindow)) << "no record opened";
    EXPECT_TRUE(WaitFor([this] { return VisibleWindow("ZRLConv").empty(); }, 1)) << "no box for a stop";

    Keys("alt+o");
    AwaitWindow("Otevřít");
    Type(record);
    Keys("Return");
    ASSERT_TRUE(GoesIdle(window_, 120));
    AwaitWindow(kTitle);
    Keys("alt+k");
    ASSERT_TRUE(WaitFor([&] { return UnderWay(Shot(), reference); }, 30));
    EXPECT_NE(Shot().Of(kLabel1), reference.Of(kLabel1)) << "Konvertuji do...";
    const Picture stoppedConversion = ExpectEndedAfter("Escape", reference, "converting");
    EXPECT_TRUE(stoppedConversion.Blank(kOutputRows)) << "a stopped conversion leaves no lines";
    EXPECT_EQ(stoppedConversion.Of(kLabel1), reference.Of(kLabel1));

    Keys("alt+k");
    ASSERT_TRUE(WaitFor([&] { return UnderWay(Shot(), reference); }, 30));
    const pid_t window = window_;
    Keys("alt+F4"); // openbox closes the window
    const Clock::time_point closed = Clock::now();
    const bool ended = WaitFor([&] { return waitpid(window, nullptr, WNOHANG) == window; }, 30);
    const double seconds = SecondsSince(closed);
    std::printf("closed while converting: ended %.2f s after Alt+F4\n", seconds);
    window_ = -1;
    EXPECT_TRUE(ended);
    EXPECT_LE(seconds, 0.5);
}

// Closed while it saves, the window leaves the file it was replacing as it
// was, and no file of its own.
TEST_F(WindowAtDisplay, ClosingWhileSavingKeepsTheOldFile)
{
    const std::string record = LargeRecord();
    Put("out.zrl1", "old contents\r\n");
    StartWindow({record});
    ASSERT_TRUE(GoesIdle(window_, 120));
    Keys("alt+k");
    ASSERT_TRUE(GoesIdle(window_, 120));
    Keys("alt+u");
    const std::string dialog = AwaitWindow("Uložit jako");
    Type(Path("out.zrl1"));
    Keys("Return");
    AwaitWindowBesides("Uložit jako", dialog); // the file exists: replace it?
    Keys("alt+a");
    // The save writes beside the file it replaces.
    const auto saving = [this] {
        for (const std::string& name : Names())
            if (name.rfind(".out.zrl1.zrlconv-", 0) == 0)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor(saving, 30)) << "the save never started";
    AwaitWindow(kTitle);
    const pid_t window = window_;
    Keys("alt+F4");
    EXPECT_TRUE(WaitFor([&] { return waitpid(window, nullptr, WNOHANG) == window; }, 30));
    window_ = -1;
    EXPECT_EQ(zrltest::Contents(Path("out.zrl1")), "old contents\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"large.zrl2", "out.zrl1"}));
}

// Uložit with a name whose file the save would wait on or lose, and Ano
// pressed when the dialog asks before replacing it: a box says why nothing
// was saved, the file is as it was, and the window goes on.
TEST_F(WindowAtDisplay, SaveRefusesAPipeTheOpenRecordAndAnotherRecord)
{
    const std::string record = zrltest::Contents(kExamples + "/season.zrl2");
    Put("open.zrl2", record);
    Put("other.zrl2", record);
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    StartSessionBus();
    StartWindow({Path("open.zrl2")}, {kAtTheBus});
    Keys("alt+k");
    EXPECT_TRUE(GoesIdle(window_, 30)); // converting takes no keys until it ends
    const struct {
        const char* name;
        std::string says;
    } targets[] = {
        {"pipe", "Do " + Path("pipe") + " neuložím: je to pojmenovaná roura, ne soubor."},
        {"open.zrl2", "Soubor " + Path("open.zrl2") + " nepřepíšu: je to otevřený záznam."},
        {"other.zrl2", "Soubor " + Path("other.zrl2") + " nepřepíšu: je to záznam ZRL 2."},
    };
    for (const auto& target : targets) {
        Keys("alt+u");
        const std::string dialog = AwaitWindow("Uložit jako");
        Type(Path(target.name));
        Keys("Return");
        AwaitWindowBesides("Uložit jako", dialog); // the file exists: replace it?
        Keys("alt+a");
        ASSERT_FALSE(AwaitWindow("ZRLConv").empty()) << target.name << ": no box, the window hangs";
        EXPECT_NE(Find(AccessiblesOf("ZRLConv"), "label", target.says), nullptr) << target.says;
        Keys("Return");
        EXPECT_TRUE(WaitFor([this] { return VisibleWindow("ZRLConv").empty(); }, 30)) << target.name;
        AwaitWindow(kTitle);
    }
    EXPECT_EQ(zrltest::Contents(Path("open.zrl2")), record);
    EXPECT_EQ(zrltest::Contents(Path("other.zrl2")), record);
    const int pipe = open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    char written = 0;
    EXPECT_EQ(read(pipe, &written, 1), 0) << "nothing was written into the pipe";
    close(pipe);

    // The window goes on, and saves elsewhere.
    Keys("alt+u");
    AwaitWindow("Uložit jako");
    Type(Path("season.zrl1"));
    Keys("Return");
    const std::string expected = zrltest::Contents(kExamples + "/season.zrl1");
    EXPECT_TRUE(WaitFor([&] { return zrltest::Contents(Path("season.zrl1")) == expected; }, 30));
}

// Sizes, dates and types of files in Czech, whichever locale the system
// has, and every column of the details in view.
TEST_F(WindowAtDisplay, FileDialogsSpeakCzechWhateverTheLocale)
{
    ASSERT_EQ(mkdir(Path("files").c_str(), 0755), 0);
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 12;
    noon.tm_hour = 10;
    noon.tm_min = 30;
    noon.tm_isdst = -1;
    const std::time_t modified = std::mktime(&noon); // local time, as zrlconv shows it
    const utimbuf times{modified, modified};
    for (const auto& [name, bytes] : {std::pair{"files/notes.txt", std::string("hello\n")},
                                      std::pair{"files/big.bin", std::string(1500000, 'x')}})
        ASSERT_EQ(utime(Put(name, bytes).c_str(), &times), 0) << name;

    StartSessionBus();
    // The cells a screen reader finds in the dialog's details.
    const std::vector<std::string> czech = {"1,43 MiB", "6 bajty", "prostý textový dokument", "12.12.26 10:30"};
    for (const char* locale : {"LANG=C", "LANG=cs_CZ.UTF-8", "LC_ALL=C"}) {
        StartWindow({kExamples + "/season.zrl2"}, {kAtTheBus, locale});
        Keys("alt+u");
        // In the C locale Qt gives the title's UTF-8 bytes as the window's
        // old-style name, which xdotool reads: the "ž" is matched by bytes.
        AwaitWindow("Ulo.+it jako");
        Type(Path("files") + "/");
        Keys("Return");
        std::vector<Accessible> dialog;
        const bool shown = WaitFor(
            [&] {
                dialog = AccessiblesOf("Uložit jako");
                return std::all_of(czech.begin(), czech.end(),
                                   [&](const std::string& cell) { return Find(dialog, "table cell", cell); });
            },
            30);
        EXPECT_TRUE(shown) << locale;
        // The last column ends within the view of the files.
        const Accessible* files = Find(dialog, "tree", "Soubory");
        const Accessible* lastColumn = Find(dialog, "table column header", "Datum změny");
        ASSERT_TRUE(files && lastColumn) << locale;
        EXPECT_LE(lastColumn->x + lastColumn->width, files->x + files->width) << locale;
        StopWindow();
    }
}

// The input and output lists take the extra width and share the extra
// height, the headquarters list takes the extra height beside them; the
// window cannot be made smaller than at start, where everything stands in
// its place.
TEST_F(WindowAtDisplay, ListsGrowWithTheWindowThatNeverShrinksBelowItsSize)
{
    StartSessionBus();
    StartWindow({kExamples + "/season.zrl2"}, {kAtTheBus});
    struct Place {
        std::string role;
        std::string name;
        int x, y, width, height; // in the window
    };
    const struct {
        int width, height; // asked for
        std::string size;  // what the window gets
        std::vector<Place> places;
    } sizes[] = {
        // 201 pixels wider and 223 higher: the input list takes 111 of them, the output list 112.
        {800, 600, "800x600",
         {{"list", "Záznam ZRL 2", 136, 40, 658, 272},
          {"list", "Řádky ZRL 1", 136, 319, 658, 273},
          {"list", "Velitelství", 8, 40, 121, 344},
          {"text", "O programu", 8, 391, 121, 201},
          {"label", "ZRL 1", 745, 10, 50, 19},
          {"push button", "Uložit", 168, 8, 75, 25}}},
        {300, 200, "599x377",
         {{"list", "Záznam ZRL 2", 136, 40, 457, 161},
          {"list", "Řádky ZRL 1", 136, 208, 457, 161},
          {"list", "Velitelství", 8, 40, 121, 121},
          {"text", "O programu", 8, 168, 121, 201},
          {"label", "ZRL 1", 544, 10, 50, 19},
          {"push button", "Uložit", 168, 8, 75, 25}}},
    };
    for (const auto& size : sizes) {
        const std::vector<Accessible> accessibles = ResizeTo(size.width, size.height, size.size);
        const Accessible* frame = Find(accessibles, "frame", kTitle);
        ASSERT_NE(frame, nullptr);
        for (const Place& place : size.places) {
            const Accessible* found = Find(accessibles, place.role, place.name);
            ASSERT_NE(found, nullptr) << place.name;
            EXPECT_EQ(std::vector<int>({found->x - frame->x, found->y - frame->y, found->width, found->height}),
                      std::vector<int>({place.x, place.y, place.width, place.height}))
                << place.name << " at " << size.size;
        }
    }
}

// A screen reader finds the window as a frame, and each list and the about
// text by a name that says what it shows.
TEST_F(WindowAtDisplay, ScreenReaderFindsTheWindowAndNamesItsParts)
{
    StartSessionBus();
    StartWindow({kExamples + "/season.zrl2"}, {kAtTheBus});
    const std::vector<Accessible> accessibles = AccessiblesOf(kTitle);
    ASSERT_FALSE(accessibles.empty());
    EXPECT_EQ(accessibles[0].role, "application");
    EXPECT_EQ(accessibles[0].name, "ZRLConv");
    const struct {
        int depth;
        const char* role;
        const char* name;
    } parts[] = {
        {1, "frame", "ZRLConv - Export ZRL 2 do ZRL 1"},
        {3, "list", "Záznam ZRL 2"},
        {3, "list", "Řádky ZRL 1"},
        {3, "list", "Velitelství"},
        {3, "text", "O programu"},
        {3, "push button", "Otevřít"},
    };
    for (const auto& part : parts) {
        const Accessible* found = Find(accessibles, part.role, part.name);
        ASSERT_NE(found, nullptr) << part.role << " " << part.name;
        EXPECT_EQ(found->depth, part.depth) << part.name;
    }
    for (const Accessible& accessible : accessibles)
        EXPECT_FALSE(accessible.role == "list" && accessible.name.empty()) << "a list without a name";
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
