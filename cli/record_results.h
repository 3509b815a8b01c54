#pragma once
// Where the results of one record go while it converts, and how they get
// there: nothing takes the place of a file, and nothing reaches an open
// descriptor, unless the record converted.

#include "destinations.h"

#include "conversion/file_save.h"
#include "conversion/line_output.h"
#include "conversion/result_file.h"

#include <optional>

namespace zrlcli {

class RecordResults {
public:
    // Prepares the results, telling watch of the temporary files of those
    // that go to files. Raises EFCreateError when one cannot be created.
    RecordResults(const Destinations& destinations, zrl::TemporaryFileWatch& watch);

    // Takes the ZRL 1 lines.
    zrl::LineOutput& Output() { return *output_; }

    // Takes the headquarters pairs; they go nowhere without a destination.
    zrl::LineOutput& Pairs();

    // Puts the results in place together: a failure leaves every file as it
    // was. Raises EFWriteError.
    void Commit();

private:
    std::optional<zrl::ResultFile> output_;
    std::optional<zrl::ResultFile> pairs_;
    zrl::NoLines noPairs_;
};

} // namespace zrlcli
