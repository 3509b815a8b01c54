#pragma once
// The command line of zrlconv-cli: one record, or a batch of them.

#include <optional>
#include <string>
#include <vector>

namespace zrlcli {

inline constexpr const char* kStandardStream = "-";

// The descriptors of standard input and output.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;

// One record: zrlconv-cli [--pairs PAIRS] [INPUT [OUTPUT]].
struct Arguments {
    std::string input = kStandardStream;  // "-" for standard input
    std::string output = kStandardStream; // "-" for standard output
    std::optional<std::string> pairs;     // where the headquarters pairs go
};

// A batch: zrlconv-cli --output-dir DIR [--pairs-dir DIR] INPUT...
struct BatchArguments {
    std::vector<std::string> inputs;
    std::string outputFolder;
    std::optional<std::string> pairsFolder;
};

struct ParsedCommandLine {
    bool help = false;
    bool version = false;
    bool wrong = false; // the command line is wrong
    std::string error;  // why, one line; empty when it is right
    std::optional<BatchArguments> batch; // set for the batch form
    Arguments arguments;                 // the one-record form
};

// Reads the command line, the program's name first, long options by any
// prefix that names one of them alone, as getopt_long reads them.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The whole usage, ending with a line break.
const char* UsageText();

// What a refusal to write over a record adds for someone who meant to
// convert several: how to.
inline constexpr const char* kBatchHint = "to convert several records: zrlconv-cli --output-dir DIR INPUT...";

} // namespace zrlcli
