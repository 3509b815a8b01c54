/*
 * Builds the version line and writes answers to standard output. A write or flush that fails is
 * reported on standard error with the system's reason, and the answer returns 2 instead of 0.
 */
#include "conversion/program_answers.h"

#include "conversion/errors.h"
#include "conversion/version.h"

#include <cerrno>
#include <cstdio>

namespace zrl {

std::string VersionText(std::string_view program)
{
    return std::string(program) + " " + kVersion + "\n";
}

int AnswerOnStandardOutput(std::string_view program, std::string_view text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return 0;
    const std::string line =
        std::string(program) + ": Cannot write standard output: " + SystemReason(errno) + "\n";
    std::fputs(line.c_str(), stderr);
    return 2;
}

} // namespace zrl
