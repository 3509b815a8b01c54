// Opens and converts a record in the window on the offscreen platform, as
// the buttons do, until the lists are painted: its time next to
// zrlconv-cli RECORD OUTPUT, each run paired, and the peak resident memory
// of a window that does it once next to the record's size.
//
//   window_bench RECORD [RUNS]

#include "application_setup.h"
#include "median.h"
#include "timed_run.h"
#include "tfmain.h"

#include <QApplication>
#include <QListView>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zrlwindow;

namespace {

using Clock = std::chrono::steady_clock;

// The targets: open and convert within twice the time of zrlconv-cli, in
// peak memory within 1.9 times the record.
constexpr double kTimeTarget = 2;
constexpr double kMemoryTarget = 1.9;

// A window that says what it would show in a box, and ends.
class BenchedWindow : public TFMain {
protected:
    void ShowMessage(MessageKind, const QString&, const QString& text) override
    {
        std::fprintf(stderr, "window_bench: %s\n", qPrintable(text));
        std::exit(1);
    }
};

void AwaitIdle(const TFMain& window)
{
    while (window.Busy())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// In a process of its own: Open and Convert as the buttons do them, until
// the lists are painted; prints the seconds they took.
int OpenAndConvertOnce(int argc, char** argv, const char* record)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName("ZRLConv");
    AddTahomaWhereMissing();
    BenchedWindow window;
    window.show();
    QApplication::processEvents();
    const Clock::time_point start = Clock::now();
    window.OpenFile(record);
    AwaitIdle(window);
    window.ConvertRecord();
    AwaitIdle(window);
    window.zrl->repaint();
    window.log->repaint();
    QApplication::processEvents();
    std::printf("%.6f\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

struct WindowRun {
    double seconds;
    double peakBytes;
};

// Runs this program on record once, and reads its time and peak memory.
WindowRun RunWindowOnce(const char* self, const char* record)
{
    int output[2];
    if (pipe(output) != 0)
        std::exit(1);
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execl(self, self, "--once", record, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    char text[64] = {};
    const ssize_t got = read(output[0], text, sizeof text - 1);
    close(output[0]);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fputs("window_bench: the window failed\n", stderr);
        std::exit(1);
    }
    return {std::atof(text), static_cast<double>(usage.ru_maxrss) * 1024};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--once")
        return OpenAndConvertOnce(argc, argv, argv[2]);
    if (argc < 2) {
        std::fputs("usage: window_bench RECORD [RUNS]\n", stderr);
        return 2;
    }
    const char* record = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string output = std::string(record) + ".zrl1";
    struct stat status {};
    stat(record, &status);
    const double recordBytes = static_cast<double>(status.st_size);

    std::vector<double> cli;
    std::vector<double> window;
    double peak = 0;
    for (int run = 0; run < runs; ++run) {
        cli.push_back(TimedRun({ZRLCONV_CLI, record, output}));
        const WindowRun once = RunWindowOnce("/proc/self/exe", record);
        window.push_back(once.seconds);
        peak = std::max(peak, once.peakBytes);
    }
    std::remove(output.c_str());
    const double ratio = Median(window) / Median(cli);
    const double memory = peak / recordBytes;
    std::printf("window: record %s, %.1f MB, median of %d runs\n", record, recordBytes / 1e6, runs);
    std::printf("  zrlconv-cli RECORD OUTPUT            %8.3f s\n", Median(cli));
    std::printf("  window: open, convert, paint         %8.3f s  %5.2f x zrlconv-cli (target at most %.1f: %s)\n",
                Median(window), ratio, kTimeTarget, ratio <= kTimeTarget ? "met" : "NOT MET");
    std::printf("  window: peak resident memory         %8.1f MB %5.2f x the record (target at most %.1f: %s)\n",
                peak / 1e6, memory, kMemoryTarget, memory <= kMemoryTarget ? "met" : "NOT MET");
    return 0;
}
