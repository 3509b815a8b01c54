#include "arguments.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zrlcli {

namespace {

struct Options {
    std::optional<std::string> pairs;
    std::optional<std::string> outputFolder;
    std::optional<std::string> pairsFolder;
};

// The options that take a value, as "--name VALUE" or "--name=VALUE".
struct ValueOption {
    std::string_view name;
    std::optional<std::string> Options::*value;
    std::string_view valueKind;
};
constexpr ValueOption kValueOptions[] = {
    {"--pairs", &Options::pairs, "a file name"},
    {"--output-dir", &Options::outputFolder, "a folder name"},
    {"--pairs-dir", &Options::pairsFolder, "a folder name"},
};

// The one line a wrong command line gets, or nothing when it is right.
std::string CheckCombination(const Options& options, const std::vector<std::string>& positional)
{
    if (positional.empty())
        return "missing INPUT";
    if (options.outputFolder) {
        if (options.pairs)
            return "--pairs converts one record; with --output-dir use --pairs-dir";
        if (std::find(positional.begin(), positional.end(), kStandardStream) != positional.end())
            return "standard input (-) cannot be converted with --output-dir";
        return {};
    }
    if (options.pairsFolder)
        return "--pairs-dir needs --output-dir";
    if (positional.size() > 2)
        return std::string("too many arguments (") + kBatchHint + ")";
    return {};
}

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommandLine parsed;
    Options options;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (optionsEnded || arg == kStandardStream || arg.empty() || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            parsed.help = true;
            return parsed;
        }
        if (arg == "--version") {
            parsed.version = true;
            return parsed;
        }
        const auto option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions), [&](const ValueOption& o) {
            return arg == o.name || (arg.starts_with(o.name) && arg[o.name.size()] == '=');
        });
        if (option == std::end(kValueOptions)) {
            parsed.error = "unknown option " + arg;
            return parsed;
        }
        std::optional<std::string> value;
        if (arg.size() > option->name.size())
            value = arg.substr(option->name.size() + 1);
        else if (k + 1 < args.size())
            value = args[++k];
        if (!value || value->empty()) {
            parsed.error = "option " + std::string(option->name) + " needs " + std::string(option->valueKind);
            return parsed;
        }
        options.*(option->value) = std::move(value);
    }

    parsed.error = CheckCombination(options, positional);
    if (!parsed.error.empty())
        return parsed;
    if (options.outputFolder) {
        parsed.batch = BatchArguments{positional, *options.outputFolder, options.pairsFolder};
        return parsed;
    }
    parsed.arguments.input = positional[0];
    if (positional.size() == 2)
        parsed.arguments.output = positional[1];
    parsed.arguments.pairs = options.pairs;
    return parsed;
}

const char* UsageText()
{
    return "Usage: zrlconv-cli [--pairs PAIRS] INPUT [OUTPUT]\n"
           "  or:  zrlconv-cli --output-dir DIR [--pairs-dir DIR] INPUT...\n"
           "Convert ZRL 2 records (XML in windows-1250) into ZRL 1 lines.\n"
           "\n"
           "  INPUT             a ZRL 2 record; - reads standard input\n"
           "  OUTPUT            the ZRL 1 record; standard output when missing or -\n"
           "  --pairs PAIRS     also write the converted headquarters as name=value lines\n"
           "  --output-dir DIR  convert every INPUT, in parallel, to DIR/NAME.zrl1, NAME\n"
           "                    being the INPUT's file name without .zrl2 or .xml\n"
           "  --pairs-dir DIR   with --output-dir: also write the pairs to DIR/NAME.pairs\n"
           "  -h, --help        show this help and exit\n"
           "  --version         show the version and exit\n"
           "  --                every later argument is a file name, even one that\n"
           "                    begins with a dash (- alone still means standard input\n"
           "                    or output)\n"
           "\n"
           "Lines are written with CR LF; text stays in windows-1250. A file is replaced\n"
           "only once written whole, OUTPUT and PAIRS both or neither; Ctrl-C, kill or a\n"
           "closed pipe leave no temporary files behind. zrlconv-cli does not write over\n"
           "its INPUT, nor over a ZRL 2 record or other XML named as OUTPUT or PAIRS.\n"
           "/dev/stdout, /dev/fd/N and /proc/self/fd/N name the open descriptor, as -\n"
           "does: it is written as the shell opened it (>> appends to what is there).\n"
           "\n"
           "Exit status: 0 converted; 1 not a ZRL 2 record of the expected shape\n"
           "(Chyba konverze); 2 an error in the record, with a file or on the command\n"
           "line, reported as zrlconv-cli: INPUT:LINE: MESSAGE. Nothing is written\n"
           "unless the status is 0. A batch reports each record that fails, in the\n"
           "order of the INPUTs, and exits with the worst status.\n";
}

} // namespace zrlcli
