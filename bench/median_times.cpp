// Times commands run in turns, RUNS times each, and prints the median wall
// time of each in seconds, one line each. Run in turns, they meet the same
// state of the machine: its caches warm, nothing of the others' writes left
// for the disk. Timed here rather than by the shell, they carry no cost of the
// timing itself.
//
//   median_times RUNS COMMAND [ARG...] [--- COMMAND [ARG...]]...

#include "median.h"
#include "timed_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: median_times RUNS COMMAND [ARG...] [--- COMMAND [ARG...]]...\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<std::vector<std::string>> commands(1);
    for (int k = 2; k < argc; ++k) {
        if (std::string(argv[k]) == "---")
            commands.emplace_back();
        else
            commands.back().emplace_back(argv[k]);
    }
    std::vector<std::vector<double>> times(commands.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            // What the run before wrote reaches the disk first, untimed, so
            // that no run waits for the writes of another.
            sync();
            times[c].push_back(TimedRun(commands[c]));
        }
    }
    for (const std::vector<double>& each : times)
        std::printf("%.4f\n", Median(each));
    return 0;
}
