// zrlconv-cli's calls on Linux and other POSIX systems.

#include "system.h"

#include <fcntl.h>
#include <locale.h>
#include <malloc.h>
#include <sched.h>
#include <unistd.h>
#include <wchar.h>
#include <wctype.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace zrlcli {

namespace {

// Heap the batch keeps for its threads' buffers: a few megabytes a thread.
constexpr int kKeptHeap = 32 << 20;

} // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    return {argv, argv + argc};
}

void PrepareProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
    // A standard descriptor the caller closed (">&-") would go to the first
    // file the program opens, and standard output or errors into that file:
    // the spool of standard output would be copied into itself until the
    // disk is full. Each closed one is held by the null device opened the
    // other way round, on which the program's reads or writes fail as on a
    // closed descriptor. open takes the lowest free number, the one closed;
    // without a null device (a bare chroot) the descriptor stays closed.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
}

void WriteToStandardError(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

bool StandardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

std::size_t Cores()
{
    cpu_set_t usable;
    if (sched_getaffinity(0, sizeof usable, &usable) == 0)
        return static_cast<std::size_t>(CPU_COUNT(&usable));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Each thread would otherwise reserve 64 MB of address space for a heap of
// its own, which under a limit on it (ulimit -v) leaves a large record no
// room, not even to be converted alone. The buffers of one record are kept
// for the next, instead of being given back to the system and taken again,
// zeroed, a record later.
void ShareOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TRIM_THRESHOLD, kKeptHeap);
    mallopt(M_MMAP_THRESHOLD, kKeptHeap);
}

std::optional<int> DescriptorEntry(const std::string& path)
{
    const std::filesystem::path entry = path;
    const std::string name = entry.filename();
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(entry.parent_path(), error);
    const std::filesystem::path process = "/proc/" + std::to_string(getpid());
    const bool ours = !error && folder.filename() == "fd" &&
                      (folder == process / "fd" || folder.parent_path().parent_path() == process / "task");
    if (!ours)
        return std::nullopt;
    return std::stoi(name);
}

bool MayWrite(const std::string& path)
{
    return access(path.c_str(), W_OK) == 0;
}

// Read as UTF-8 whatever the locale; without that locale, every byte beyond
// ASCII is escaped: safe, if plain.
std::size_t CharacterAt(std::string_view text, bool& printable)
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!utf8)
        return 0;
    const locale_t previous = uselocale(utf8);
    mbstate_t state{};
    wchar_t character = 0;
    std::size_t length = mbrtowc(&character, text.data(), text.size(), &state);
    if (length > text.size()) // no character, or one cut short
        length = 0;
    printable = length > 0 && iswprint(static_cast<wint_t>(character));
    uselocale(previous);
    return length;
}

} // namespace zrlcli
