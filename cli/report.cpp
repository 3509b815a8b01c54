#include "report.h"

#include <cstdio>
#include <string>

namespace zrlcli {

void Report(std::string_view message)
{
    const std::string line = "zrlconv-cli: " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

} // namespace zrlcli
