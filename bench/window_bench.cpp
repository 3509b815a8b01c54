// Opens and converts a record in the window on the offscreen platform and
// times it next to copying the same file with cp, each run paired.
//
//   window_bench RECORD [RUNS]

#include "application_setup.h"
#include "median.h"
#include "timed_run.h"
#include "tfmain.h"

#include <QApplication>
#include <QListView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Open and Convert as the buttons do them, until the lists are painted.
double TimeWindow(const char* record)
{
    TFMain window;
    window.show();
    QApplication::processEvents();
    const Clock::time_point start = Clock::now();
    window.OpenRecord(record);
    window.ConvertRecord();
    window.zrl->repaint();
    window.log->repaint();
    QApplication::processEvents();
    return Seconds(start);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: window_bench RECORD [RUNS]\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName("ZRLConv");
    AddTahomaWhereMissing();
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string copy = std::string(argv[1]) + ".copy";

    std::vector<double> copies;
    std::vector<double> window;
    for (int run = 0; run < runs; ++run) {
        copies.push_back(TimedRun({"cp", argv[1], copy}));
        window.push_back(TimeWindow(argv[1]));
    }
    std::remove(copy.c_str());
    const double ratio = Median(window) / Median(copies);
    std::printf("window: record %s, median of %d runs\n", argv[1], runs);
    std::printf("  cp RECORD COPY                  %8.3f s\n", Median(copies));
    std::printf("  window (open, convert, paint)   %8.3f s  %5.1f x cp (target at most 10: %s)\n", Median(window),
                ratio, ratio <= 10 ? "met" : "NOT MET");
    return 0;
}
