/*
 * Writes each message to standard error, prefixed and ended with a line break.
 */
#include "report.h"

#include "system.h"

#include <string>

namespace zrlcli {

void Report(std::string_view message)
{
    WriteToStandardError("zrlconv-cli: " + std::string(message) + "\n");
}

} // namespace zrlcli
