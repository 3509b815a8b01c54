/*
 * Builds the messages of the library's exceptions and turns any caught exception into one line of
 * report text. File errors keep their action, name and system code apart, so that DescribeFailure
 * can reword the name through FailureWording and add the system's reason.
 */
#include "conversion/errors.h"

#include "conversion/windows1250.h"
#include "system.h"

#include <new>

namespace zrl {

EStringListError EStringListError::OutOfBounds(std::int64_t index)
{
    return EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

EStringListError EStringListError::CannotInsert()
{
    return EStringListError("Unable to insert a line");
}

ERangeError::ERangeError() : Error("Range check error") {}

EConvertError::EConvertError(std::string_view windows1250Text)
    : Error("'" + Windows1250ToUtf8(windows1250Text) + "' is not a valid integer value")
{
}

FileError::FileError(const std::string& action, const std::string& fileName, int systemError)
    : Error(action + " " + fileName), action_(action), fileName_(fileName), systemError_(systemError)
{
}

EFOpenError::EFOpenError(const std::string& fileName, int systemError)
    : FileError("Cannot open file", fileName, systemError)
{
}

EFCreateError::EFCreateError(const std::string& fileName, int systemError)
    : FileError("Cannot create file", fileName, systemError)
{
}

EFWriteError::EFWriteError(const std::string& fileName, int systemError)
    : FileError("Cannot write file", fileName, systemError)
{
}

std::string SystemReason(int systemError)
{
    return detail::ReasonFor(systemError);
}

std::string DescribeFailure(const std::exception& failure, const FailureWording& wording)
{
    if (const auto* file = dynamic_cast<const FileError*>(&failure)) {
        // A fileName given in wording replaces the stored name in the message.
        const std::string message = file->Action() + " " + (wording.fileName ? wording.fileName(*file) : file->FileName());
        // This branch returns without ReportText, so the message is neither shortened nor given a
        // period.
        if (wording.systemReason && file->SystemError() != 0)
            return message + ": " + SystemReason(file->SystemError());
        return ReportText(message);
    }
    // Short enough to need no memory of its own.
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return ReportText("Out of memory");
    return ReportText(failure.what());
}

std::string ReportText(std::string message)
{
    // A message that quotes a field of megabytes would fill a screen, or hold
    // a message box for minutes: its beginning and end say enough. The cut
    // falls between UTF-8 characters.
    constexpr std::size_t kKept = 150;
    // With kKept at 150, only messages over 303 bytes are cut: a 1000-byte message keeps bytes 0
    // to 149 and 850 onward, each cut moved back to a character start, with the three-byte
    // ellipsis between them.
    if (message.size() > 2 * kKept + 3) {
        const auto characterStart = [&](std::size_t at) {
            // Steps back over UTF-8 continuation bytes, those of the form 10xxxxxx.
            while (at > 0 && (static_cast<unsigned char>(message[at]) & 0xC0) == 0x80)
                --at;
            return at;
        };
        const std::size_t headEnd = characterStart(kKept);
        const std::size_t tailStart = characterStart(message.size() - kKept);
        message = message.substr(0, headEnd) + "\u2026" + message.substr(tailStart);
    }
    // A period is added only when the last byte's value is above '.', so text ending in '.', '!'
    // or ')' gets none.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace zrl
