#pragma once
// Where the window saves its ZRL 1 lines: never over a file whose contents
// the save would lose, and never into anything it would wait on.

#include "conversion/file_facts.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace zrlwindow {

// A file as the system knows it, whichever name it is reached by.
using FileIdentity = decltype(zrl::FileFacts::identity);

// A save the window does not make; the message says why.
class SaveRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises SaveRefused when saving at target would wait on a named pipe, a
// device or a socket, or put ZRL 1 lines in place of the open record, a ZRL 2
// record or other XML. A name with no file behind it yet is fine, and so are
// ZRL 1 lines saved before; a folder is left to the save to report.
void CheckSaveTarget(const std::string& target, const std::optional<FileIdentity>& openRecord);

} // namespace zrlwindow
