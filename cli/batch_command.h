#pragma once
// Many records in one call: zrlconv-cli --output-dir DIR [--pairs-dir DIR]
// INPUT... converts them in parallel, each saved safely on its own.

#include "arguments.h"
#include "convert_command.h"

#include "conversion/file_save.h"

namespace zrlcli {

// Converts every input to its results in the folders, on all cores. Reports
// each record that fails on standard error, in the order of the inputs, and
// shows a progress counter there on a terminal; returns the worst status.
// Refuses the whole batch before converting anything when the folders are
// missing or two records would write one file or over an INPUT.
ExitStatus RunBatch(const BatchArguments& arguments, zrl::TemporaryFileWatch& watch);

} // namespace zrlcli
