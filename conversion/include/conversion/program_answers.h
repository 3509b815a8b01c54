#pragma once
// What both programs answer on their command line without doing any work:
// --help and --version, worded alike.

#include <string>
#include <string_view>

namespace zrl {

// "PROGRAM VERSION" and a line break, as --version answers.
std::string VersionText(std::string_view program);

// Writes text to standard output, as --help and --version answer, and returns
// the exit status: 0 when it was written whole, else 2 after
// "PROGRAM: Cannot write standard output: REASON" on standard error.
int AnswerOnStandardOutput(std::string_view program, std::string_view text);

} // namespace zrl
