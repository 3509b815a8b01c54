#pragma once
// One conversion of a record, by the list the window converts or by the
// stream zrlconv-cli reads, and everything it came to: the two must agree
// for any input.

#include "conversion/errors.h"
#include "conversion/line_list.h"
#include "conversion/line_reader.h"
#include "conversion/record_conversion.h"
#include "line_lists.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zrltest {

struct RunResult {
    enum class Ending { Converted, NotARecord, ListIndex, Range, Convert };
    Ending ending;
    std::string message; // of the error that ended the run
    std::optional<std::int32_t> stoppedAt;
    std::int32_t cursor;
    std::int32_t hqCount;
    std::vector<std::string> output;
    std::vector<std::string> pairs;

    bool operator==(const RunResult&) const = default;
};

// What the conversion that wrote into output and pairs came to, the error
// it raised being the one handled now, if any.
inline RunResult Outcome(std::optional<bool> converted, const zrl::RecordConversion& conversion,
                         const zrl::LineList& output, const zrl::LineList& pairs)
{
    using Ending = RunResult::Ending;
    RunResult result{Ending::Converted, {}, conversion.StoppedAt(), conversion.cursor(), conversion.hqCount(),
                     LinesOf(output),   LinesOf(pairs)};
    if (converted) {
        result.ending = *converted ? Ending::Converted : Ending::NotARecord;
        return result;
    }
    try {
        throw;
    } catch (const zrl::EStringListError& error) {
        result.ending = Ending::ListIndex;
        result.message = error.what();
    } catch (const zrl::ERangeError& error) {
        result.ending = Ending::Range;
        result.message = error.what();
    } catch (const zrl::EConvertError& error) {
        result.ending = Ending::Convert;
        result.message = error.what();
    }
    return result;
}

// Runs conversion, which writes into output and pairs, to its end.
inline RunResult Finish(zrl::RecordConversion& conversion, const zrl::LineList& output, const zrl::LineList& pairs)
{
    try {
        return Outcome(conversion.ConvertRecord(), conversion, output, pairs);
    } catch (const zrl::Error&) {
        return Outcome(std::nullopt, conversion, output, pairs);
    }
}

// The lines of input converted as the window converts them; input is left
// cleaned of leading spaces.
inline RunResult ListRun(zrl::LineList& input)
{
    zrl::LineList output;
    zrl::LineList pairs;
    zrl::RecordConversion conversion(input, output, pairs);
    return Finish(conversion, output, pairs);
}

// A descriptor open on an unnamed file that holds bytes, standing at its
// start: a file in memory on Linux, a temporary file that goes when it is
// closed on Windows.
class BytesDescriptor {
public:
    explicit BytesDescriptor(std::string_view bytes) : fd_(Unnamed())
    {
        if (fd_ < 0)
            throw std::runtime_error("no memory file");
        for (std::size_t written = 0; written < bytes.size();) {
            const auto done = write(fd_, bytes.data() + written, static_cast<unsigned>(bytes.size() - written));
            if (done <= 0)
                throw std::runtime_error("cannot write the memory file");
            written += static_cast<std::size_t>(done);
        }
        lseek(fd_, 0, SEEK_SET);
    }
    ~BytesDescriptor() { close(fd_); }
    BytesDescriptor(const BytesDescriptor&) = delete;
    BytesDescriptor& operator=(const BytesDescriptor&) = delete;

    int fd() const { return fd_; }

private:
    static int Unnamed()
    {
#ifdef _WIN32
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("zrlconv-record-" + std::to_string(std::random_device()()));
        return _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
#else
        return memfd_create("record", MFD_CLOEXEC);
#endif
    }

    int fd_;
};

// The bytes of a record file converted as zrlconv-cli streams them, read
// bufferSize bytes at a time.
inline RunResult StreamRun(std::string_view bytes, std::size_t bufferSize)
{
    const BytesDescriptor file(bytes);
    zrl::LineReader input(file.fd(), "record", bufferSize);
    zrl::LineList output;
    zrl::LineList pairs;
    zrl::RecordConversion conversion(input, output, pairs);
    return Finish(conversion, output, pairs);
}

} // namespace zrltest
