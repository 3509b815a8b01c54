// Times the steps of one conversion inside one process, so that the next
// piece of work is visible. The window's way: read and split, cleaning,
// conversion into a list, save. zrlconv-cli's way, the record streamed
// through, taken apart: the lines read alone, then converted into outputs
// that keep nothing, then converted into the saved file, flushed and renamed.
//
//   phases_bench RECORD OUTPUT [RUNS]

#include "conversion/line_list.h"
#include "conversion/line_output.h"
#include "conversion/line_reader.h"
#include "conversion/record_conversion.h"
#include "conversion/result_file.h"
#include "median.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Wall time between two steady-clock marks as a double in seconds, so phases shorter than a second
// keep their fractions.
double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// A record that does not convert ends the whole benchmark with status 1, and nothing is printed.
void Fail()
{
    std::fputs("the record failed its checks\n", stderr);
    std::exit(1);
}

// The total is the sum of the phase medians, not the median of whole runs: medians of 0.2 s and
// 0.3 s print a total of 0.5 s even if no single run took that long.
void Print(const char* title, const char* const names[], std::vector<double> times[], int count)
{
    std::printf("%s\n", title);
    double total = 0;
    for (int phase = 0; phase < count; ++phase) {
        std::printf("  %-36s %8.3f s\n", names[phase], Median(times[phase]));
        total += Median(times[phase]);
    }
    std::printf("  %-36s %8.3f s\n", "total", total);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: phases_bench RECORD OUTPUT [RUNS]\n", stderr);
        return 2;
    }
    // RUNS defaults to 5 when it is not given.
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    const char* listed[] = {"read and split", "cleaning", "conversion into a list", "save"};
    const char* streamed[] = {"lines read alone", "converted, nothing kept", "converted, saved, flushed, renamed"};
    // Each vector collects one phase's samples, indexed like the names in listed and streamed; the
    // sizes 4 and 3 must match the counts passed to Print.
    std::vector<double> listedTimes[4];
    std::vector<double> streamedTimes[3];
    for (int run = 0; run < runs; ++run) {
        {
            // The lists live in this block, so they are freed only after the samples are stored,
            // and freeing them is timed in no phase.
            zrl::LineList input;
            zrl::LineList output;
            zrl::LineList pairs;
            // Five marks bound four phases: phase k runs from marks[k] to marks[k + 1].
            Clock::time_point marks[5];
            marks[0] = Clock::now();
            input.ReadFromFile(argv[1]);
            marks[1] = Clock::now();
            zrl::CleanLeadingSpaces(input);
            marks[2] = Clock::now();
            if (!zrl::ConvertRecord(input, output, pairs)) // cleans again, finding nothing to cut
                Fail();
            marks[3] = Clock::now();
            output.WriteToFile(argv[2]);
            marks[4] = Clock::now();
            for (int phase = 0; phase < 4; ++phase)
                listedTimes[phase].push_back(Seconds(marks[phase], marks[phase + 1]));
        }
        {
            // Four marks bound three phases. Each reader and output is scoped so that it is
            // destroyed before the next mark, and that cleanup is timed with its own phase.
            Clock::time_point marks[4];
            marks[0] = Clock::now();
            {
                zrl::LineReader input(argv[1]);
                // The empty loop body means only reading and splitting the lines is measured.
                for (std::string_view line; input.NextLine(line);) {
                }
            }
            marks[1] = Clock::now();
            {
                zrl::LineReader input(argv[1]);
                // This is the same conversion as in the next block but with nothing written, so
                // the difference between the second and third phases is the cost of the file.
                zrl::NoLines output;
                zrl::NoLines pairs;
                if (!zrl::RecordConversion(input, output, pairs).ConvertRecord())
                    Fail();
            }
            marks[2] = Clock::now();
            {
                zrl::LineReader input(argv[1]);
                zrl::ResultFile output(argv[2]);
                zrl::NoLines pairs;
                if (!zrl::RecordConversion(input, output, pairs).ConvertRecord())
                    Fail();
                // Commit is reached only after a successful conversion, since Fail exits first.
                output.Commit();
            }
            marks[3] = Clock::now();
            for (int phase = 0; phase < 3; ++phase)
                streamedTimes[phase].push_back(Seconds(marks[phase], marks[phase + 1]));
        }
    }
    // Each printed time is a median over RUNS runs, and the file's two ways run one after the
    // other within every run.
    std::printf("phases of %s, median of %d runs\n", argv[1], runs);
    Print("the window's way:", listed, listedTimes, 4);
    Print("zrlconv-cli's way, each step alone:", streamed, streamedTimes, 3);
    return 0;
}
