#pragma once
// Where the results of one record go while it converts, and how they get
// there: nothing takes the place of a file, and nothing reaches an open
// descriptor, unless the record converted.

#include "file_names.h"

#include "conversion/file_save.h"
#include "conversion/line_list.h"
#include "conversion/line_writer.h"

#include <optional>
#include <string>

namespace zrlcli {

// Where one result goes: an open descriptor, or a file saved safely.
struct Destination {
    std::string name;
    std::optional<int> descriptor;
    FileIdentity identity;
};

// The destination a name on the command line stands for.
Destination DestinationOf(const std::string& name);

// How messages name a destination: "standard output" for "-".
std::string DisplayName(const Destination& destination);

class RecordResults {
public:
    // Prepares the saves of the results that go to files, telling watch of
    // their temporary files. Raises EFCreateError when one cannot be created.
    RecordResults(const Destination& output, const std::optional<Destination>& pairs,
                  zrl::TemporaryFileWatch& watch);

    // Takes the ZRL 1 lines: into the temporary file of OUTPUT's save as they
    // come, or held until Commit for a descriptor, a device or a FIFO.
    zrl::LineOutput& Output();

    // Takes the headquarters pairs, held until Commit: they are few.
    zrl::LineOutput& Pairs() { return pairs_; }

    // Writes what is held and flushes every file; then the saves take their
    // places together, so a failure leaves every file as it was. Raises
    // EFWriteError.
    void Commit();

private:
    const Destination& outputTo_;
    const std::optional<Destination>& pairsTo_;
    std::optional<zrl::FileSave> outputSave_;
    std::optional<zrl::FileSave> pairsSave_;
    std::optional<zrl::LineWriter> streamed_;
    zrl::LineList held_;
    zrl::LineList pairs_;
};

} // namespace zrlcli
