// zrlconv-cli's calls on Windows.

#include "system.h"

#include "conversion/windows_names.h"

#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace zrlcli {

namespace {

HANDLE StandardError()
{
    return GetStdHandle(STD_ERROR_HANDLE);
}

// A handle is a console exactly when GetConsoleMode succeeds on it; files and pipes fail the call.
bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}


} // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // When the system's command line cannot be split, the narrow argv the runtime gave is used as
    // it is.
    if (!wide)
        return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(zrl::Utf8Name(wide[i]));
    // CommandLineToArgvW allocates the array in one block, freed once every argument is copied
    // out.
    LocalFree(wide);
    return arguments;
}

void PrepareProcess()
{
    // _O_BINARY keeps the C runtime from turning LF into CR LF on the three standard streams.
    for (int fd : {0, 1, 2})
        _setmode(fd, _O_BINARY);
    DWORD mode = 0;
    // Only a console has a mode; virtual terminal processing lets it act on the escape that erases
    // the progress line.
    if (GetConsoleMode(StandardError(), &mode))
        SetConsoleMode(StandardError(), mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

// A console takes UTF-16, whatever its code page; a file or a pipe gets the
// bytes.
void WriteToStandardError(std::string_view text)
{
    if (!IsConsole(StandardError())) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        return;
    }
    // Flushing first keeps text already buffered by fwrite ahead of this direct console write.
    std::fflush(stderr);
    const std::wstring wide = zrl::Utf16Name(text);
    DWORD written = 0;
    WriteConsoleW(StandardError(), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

bool StandardErrorIsTerminal()
{
    return IsConsole(StandardError());
}

std::size_t Cores()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // A mask of zero counts as a failure and falls back to the hardware count.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<std::size_t>(std::popcount(static_cast<std::uint64_t>(process)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// The threads of a process share its heap already.
void ShareOneHeap() {}


// Windows names no descriptors by paths.
std::optional<int> DescriptorEntry(const std::string&)
{
    return std::nullopt;
}

bool MayWrite(const std::string& path)
{
    // A missing file, or one with the read-only attribute, counts as not writable.
    const DWORD attributes = GetFileAttributesW(zrl::Utf16Name(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

std::size_t CharacterAt(std::string_view text, bool& printable)
{
    const auto lead = static_cast<unsigned char>(text.front());
    // The lead byte sets the length: 0xC3 gives 2; a continuation byte such as 0x80 gives 1, which
    // MB_ERR_INVALID_CHARS then rejects, so 0 is returned.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    wchar_t character[2];
    if (length > text.size() ||
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(length), character, 2) <= 0)
        return 0;
    // Beyond the first 65,536 characters, Windows tells nothing of them.
    WORD type = 0;
    // Four-byte characters count as printable; any other needs a known type without the control
    // bit.
    printable = length == 4 || (GetStringTypeW(CT_CTYPE1, character, 1, &type) && type != 0 && !(type & C1_CNTRL));
    return length;
}

} // namespace zrlcli
