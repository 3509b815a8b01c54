/*
 * Turns zrlconv-cli's arguments into a ParsedCommandLine for either the one-record form or the
 * batch form. getopt_long reads the three value options and --help/--version with its own messages
 * silenced; WhyNotRead rewords what it rejects, and CheckCombination judges the file names that
 * are left. A value option's getopt_long result is its index in kValueOptions, which ties each row
 * of kLongOptions to the member pointer that stores the value, so the two tables must keep one
 * order. --help or --version ends parsing at once, and later arguments are not checked.
 */
#include "arguments.h"

#include <getopt.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace zrlcli {

namespace {

// Each value stays empty unless its option was given; a repeated option keeps only its last value.
struct Options {
    std::optional<std::string> pairs;
    std::optional<std::string> outputFolder;
    std::optional<std::string> pairsFolder;
};

// The options that take a value, as "--name VALUE" or "--name=VALUE", or a
// prefix of the name that no other option shares.
struct ValueOption {
    const char* name;
    // A pointer to a member of Options, so one statement in ParseCommandLine can store the value
    // of any option.
    std::optional<std::string> Options::*value;
    std::string_view valueKind;
};
// The order here must match the val fields 0, 1 and 2 in kLongOptions, because getopt_long's
// result indexes this table.
constexpr ValueOption kValueOptions[] = {
    {"pairs", &Options::pairs, "a file name"},
    {"output-dir", &Options::outputFolder, "a folder name"},
    {"pairs-dir", &Options::pairsFolder, "a folder name"},
};

// What getopt_long returns for the options without a value; a value
// option returns its place in kValueOptions.
enum : int { kHelp = 'h', kVersion = 256 };

// The names are taken from kValueOptions so that they cannot drift apart; a null flag makes
// getopt_long return val, and the all-null row ends the table as getopt_long requires.
constexpr option kLongOptions[] = {
    {kValueOptions[0].name, required_argument, nullptr, 0},
    {kValueOptions[1].name, required_argument, nullptr, 1},
    {kValueOptions[2].name, required_argument, nullptr, 2},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Why getopt_long could not read the option argument (shortOption, for one
// of one letter), worded as GNU's getopt_long words it, on every system.
std::string WhyNotRead(std::string_view argument, int shortOption)
{
    // Only -h is a short option, so here optopt is the unknown letter: "-x" gives "invalid option
    // -- 'x'".
    if (!argument.starts_with("--"))
        return std::string("invalid option -- '") + static_cast<char>(shortOption) + "'";
    const std::size_t equals = argument.find('=');
    // This is the name without "--" and any "=VALUE": for "--out=a", equals is 5 and substr(2, 3)
    // gives "out"; with no '=', npos takes the rest.
    const std::string_view name = argument.substr(2, equals == std::string_view::npos ? equals : equals - 2);
    std::vector<std::string_view> matches;
    // An exact name wins and ends the search. "--pairs" is a prefix of both "pairs" and
    // "pairs-dir", but the exact match leaves one; "--pa" matches both and is reported as
    // ambiguous.
    for (const option& candidate : kLongOptions) {
        if (!candidate.name || !std::string_view(candidate.name).starts_with(name))
            continue;
        if (candidate.name == name) {
            matches = {candidate.name};
            break;
        }
        matches.push_back(candidate.name);
    }
    if (matches.empty())
        return "unrecognized option '" + std::string(argument) + "'";
    if (matches.size() > 1) {
        std::string why = "option '" + std::string(argument) + "' is ambiguous; possibilities:";
        for (std::string_view match : matches)
            why += " '--" + std::string(match) + "'";
        return why;
    }
    // With a single match, an '=' means a value was given to an option that takes none (--help=x);
    // without one, a value option had nothing after it.
    if (equals != std::string_view::npos)
        return "option '--" + std::string(matches[0]) + "' doesn't allow an argument";
    return "option '--" + std::string(matches[0]) + "' requires an argument";
}

// The one line a wrong command line gets, or nothing when it is right.
std::string CheckCombination(const Options& options, const std::vector<std::string>& positional)
{
    if (options.outputFolder) {
        if (positional.empty())
            return "missing INPUT";
        if (options.pairs)
            return "--pairs converts one record; with --output-dir use --pairs-dir";
        // Each batch INPUT must be a named file; "-" anywhere among them refuses the whole command
        // line.
        if (std::find(positional.begin(), positional.end(), kStandardStream) != positional.end())
            return "standard input (-) cannot be converted with --output-dir";
        return {};
    }
    if (options.pairsFolder)
        return "--pairs-dir needs --output-dir";
    // The one-record form takes at most INPUT and OUTPUT; three or more file names get the hint
    // toward the batch form.
    if (positional.size() > 2)
        return std::string("too many arguments (") + kBatchHint + ")";
    return {};
}

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    ParsedCommandLine parsed;
    Options options;
    // getopt_long moves the options before the file names; its messages are
    // our own, so that they read alike on every system.
    opterr = 0;
    const int argc = static_cast<int>(arguments.size());
    // The program's name is fixed and arguments[0] is skipped; argc counts arguments, so arguments
    // must begin with a program name. The trailing nullptr makes args one longer than argc.
    std::vector<char*> args{const_cast<char*>("zrlconv-cli")};
    for (std::size_t i = 1; i < arguments.size(); ++i)
        args.push_back(const_cast<char*>(arguments[i].c_str()));
    args.push_back(nullptr);
    for (;;) {
        const int found = getopt_long(argc, args.data(), "h", kLongOptions, nullptr);
        if (found == -1)
            break;
        if (found == kHelp || found == kVersion) {
            (found == kHelp ? parsed.help : parsed.version) = true;
            return parsed;
        }
        // Anything outside 0..2 here, such as '?' for an unknown option, an ambiguous prefix or a
        // missing value, is an error; the argument getopt_long last took and optopt feed
        // WhyNotRead.
        if (found < 0 || found >= static_cast<int>(std::size(kValueOptions))) {
            parsed.wrong = true;
            parsed.error = WhyNotRead(args[static_cast<std::size_t>(optind - 1)], optopt);
            return parsed;
        }
        const ValueOption& option = kValueOptions[found];
        // getopt_long accepts an empty value, as in --pairs= or --pairs "", so it is refused here.
        if (*optarg == '\0') {
            parsed.wrong = true;
            parsed.error = "option --" + std::string(option.name) + " needs " + std::string(option.valueKind);
            return parsed;
        }
        options.*(option.value) = optarg;
    }

    // Once getopt_long has moved the options ahead, everything from optind up to the final nullptr
    // is a file name; getopt_long skips a "--" itself.
    const std::vector<std::string> positional(args.begin() + optind, args.end() - 1);
    parsed.error = CheckCombination(options, positional);
    parsed.wrong = !parsed.error.empty();
    if (parsed.wrong)
        return parsed;
    // --output-dir alone selects the batch form; CheckCombination has already refused --pairs
    // alongside it.
    if (options.outputFolder) {
        parsed.batch = BatchArguments{positional, *options.outputFolder, options.pairsFolder};
        return parsed;
    }
    // Positions that are missing keep the "-" defaults from Arguments, which mean standard input
    // and output.
    if (!positional.empty())
        parsed.arguments.input = positional[0];
    if (positional.size() == 2)
        parsed.arguments.output = positional[1];
    parsed.arguments.pairs = options.pairs;
    return parsed;
}

// The text is a string literal, so the pointer stays valid for the whole run.
const char* UsageText()
{
    return "Usage: zrlconv-cli [--pairs PAIRS] [INPUT [OUTPUT]]\n"
           "  or:  zrlconv-cli --output-dir DIR [--pairs-dir DIR] INPUT...\n"
           "Convert ZRL 2 records (XML in windows-1250) into ZRL 1 lines.\n"
           "\n"
           "  INPUT             a ZRL 2 record; standard input when missing or -\n"
           "  OUTPUT            the ZRL 1 record; standard output when missing or -\n"
           "  --pairs PAIRS     also write the converted headquarters as name=value lines\n"
           "  --output-dir DIR  convert every INPUT, in parallel, to DIR/NAME.zrl1, NAME\n"
           "                    being the INPUT's file name without .zrl2 or .xml (in\n"
           "                    any case); here INPUT cannot be missing\n"
           "  --pairs-dir DIR   with --output-dir: also write the pairs to DIR/NAME.pairs\n"
           "  -h, --help        show this help and exit\n"
           "  --version         show the version and exit\n"
           "  --                every later argument is a file name, even one that\n"
           "                    begins with a dash (- alone still means standard input\n"
           "                    or output)\n"
           "A long option may be shortened to a prefix no other option shares (--out).\n"
           "\n"
           "Lines are written with CR LF; text stays in windows-1250. A file is replaced\n"
           "only once written whole, OUTPUT and PAIRS both or neither, by a new file in\n"
           "its folder (in a folder you may not write to, > OUTPUT writes into the file\n"
           "itself); Ctrl-C, kill or a closed pipe leave no temporary files behind.\n"
           "zrlconv-cli does not write over its INPUT, nor over a ZRL 2 record or other\n"
           "XML named as OUTPUT or PAIRS.\n"
           "/dev/stdin, /dev/stdout, /dev/fd/N and /proc/self/fd/N name the open\n"
           "descriptor, as - does: it is read or written as the shell opened it (>>\n"
           "appends to what is there).\n"
           "\n"
           "Exit status: 0 converted; 1 not a ZRL 2 record of the expected shape\n"
           "(Chyba konverze); 2 an error in the record, with a file or on the command\n"
           "line, reported as zrlconv-cli: INPUT:LINE: MESSAGE. Nothing of a record is\n"
           "written unless it converts. A batch writes every record that converts,\n"
           "reports each that fails, in the order of the INPUTs, and exits with the\n"
           "worst status; it converts fewer records at once when files or threads run\n"
           "short. Messages quote a file name as a shell would need it\n"
           "('my record.zrl2'), control characters and bytes that are no UTF-8\n"
           "escaped ('a'$'\\n''b').\n";
}

} // namespace zrlcli
