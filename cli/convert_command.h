#pragma once
// One record from the command line: check where its results go, read,
// convert, save, report.

#include "arguments.h"

#include "conversion/file_save.h"

#include <string>

namespace zrlcli {

enum ExitStatus { kConverted = 0, kNotARecord = 1, kFailed = 2 };

// What converting one record came to.
struct Outcome {
    ExitStatus status = kConverted;
    std::string report;         // "INPUT:LINE: MESSAGE", "INPUT: MESSAGE" or "MESSAGE"; empty when converted
    bool refusedTarget = false; // OUTPUT was to go over a ZRL 2 record or other XML
    bool anonymous = false;     // the report names neither the INPUT nor a file (out of memory while reading, say)
    bool outOfMemory = false;   // the record did not fit in the memory left to it
    bool outOfDescriptors = false; // a file could not be opened: too many files open
};

// Converts arguments.input and saves the results, telling watch of every
// temporary file. Nothing is written unless the record converted. Never
// raises: every failure is in the outcome.
Outcome ConvertRecordFile(const Arguments& arguments, zrl::TemporaryFileWatch& watch);

// The message of a failed outcome, with how to convert several records after
// a refused target when batchHint.
std::string Message(const Outcome& outcome, bool batchHint);

// The one-record form: converts, reports a failure on standard error,
// returns the exit status.
ExitStatus RunConversion(const Arguments& arguments, zrl::TemporaryFileWatch& watch);

} // namespace zrlcli
