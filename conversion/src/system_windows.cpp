// The system's calls on Windows. Names are UTF-16 at the system; files are
// opened by CreateFileW, for its share modes, and handed to the C library
// as descriptors in binary mode, which child processes do not inherit.

#include "system.h"

#include "conversion/file_facts.h"

#include "conversion/windows_names.h"

#include <windows.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace zrl {

std::wstring Utf16Name(std::string_view name)
{
    if (name.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), size);
    return wide;
}

std::string Utf8Name(std::wstring_view name)
{
    if (name.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

int ErrnoOf(unsigned long windowsError)
{
    constexpr std::pair<DWORD, int> kErrors[] = {
        {ERROR_FILE_NOT_FOUND, ENOENT},
        {ERROR_PATH_NOT_FOUND, ENOENT},
        {ERROR_INVALID_DRIVE, ENOENT},
        {ERROR_BAD_NETPATH, ENOENT},
        {ERROR_BAD_NET_NAME, ENOENT},
        {ERROR_ACCESS_DENIED, EACCES},
        {ERROR_WRITE_PROTECT, EACCES},
        {ERROR_SHARING_VIOLATION, EBUSY},
        {ERROR_LOCK_VIOLATION, EBUSY},
        {ERROR_USER_MAPPED_FILE, EBUSY},
        {ERROR_FILE_EXISTS, EEXIST},
        {ERROR_ALREADY_EXISTS, EEXIST},
        {ERROR_DISK_FULL, ENOSPC},
        {ERROR_HANDLE_DISK_FULL, ENOSPC},
        {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
        {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
        {ERROR_INVALID_NAME, ENOENT},
        {ERROR_DIRECTORY, ENOTDIR},
        {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
        {ERROR_OUTOFMEMORY, ENOMEM},
        {ERROR_BROKEN_PIPE, EPIPE},
        {ERROR_NO_DATA, EPIPE},
        {ERROR_INVALID_HANDLE, EBADF},
        {ERROR_NOT_SAME_DEVICE, EXDEV},
        {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    };
    for (const auto& [windows, posix] : kErrors)
        if (windows == windowsError)
            return posix;
    return EIO;
}

} // namespace zrl

namespace zrl::detail {

namespace {

std::wstring Wide(const std::string& name)
{
    return Utf16Name(name);
}

// Sets errno from the last error and returns what a failure returns.
template <class T>
T Failed(T result)
{
    errno = ErrnoOf(GetLastError());
    return result;
}

// A descriptor of the C library for handle, which it then owns; -1 when
// none is left.
int DescriptorOf(HANDLE handle, int flags)
{
    if (handle == INVALID_HANDLE_VALUE)
        return Failed(-1);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<FileFacts> FactsOfHandle(HANDLE handle)
{
    FileFacts facts;
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        // The console, NUL, a pipe: told apart by their kind alone.
        facts.kind = type == FILE_TYPE_PIPE ? FileFacts::Kind::Pipe : FileFacts::Kind::Device;
        facts.identity = {0, type};
        return facts;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information))
        return Failed(std::optional<FileFacts>());
    const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.kind = folder ? FileFacts::Kind::Folder : FileFacts::Kind::Regular;
    facts.identity = {information.dwVolumeSerialNumber,
                      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
    facts.size = folder ? 0 : (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    return facts;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whether a name in path is longer than Windows's file systems take: 255
// characters of UTF-16.
bool HasNameTooLong(const std::wstring& path)
{
    std::size_t start = 0;
    for (std::size_t end; (end = path.find_first_of(L"/\\", start)) != std::wstring::npos; start = end + 1)
        if (end - start > 255)
            return true;
    return path.size() - start > 255;
}

} // namespace

std::string ReasonFor(int error)
{
    // The C library of Windows words some of these its own way, and knows
    // others not at all.
    constexpr std::pair<int, const char*> kReasons[] = {
        {EPERM, "Operation not permitted"},
        {ENOENT, "No such file or directory"},
        {EIO, "Input/output error"},
        {EBADF, "Bad file descriptor"},
        {ENOMEM, "Cannot allocate memory"},
        {EACCES, "Permission denied"},
        {EBUSY, "Device or resource busy"},
        {EEXIST, "File exists"},
        {EXDEV, "Invalid cross-device link"},
        {ENOTDIR, "Not a directory"},
        {EISDIR, "Is a directory"},
        {EINVAL, "Invalid argument"},
        {ENFILE, "Too many open files in system"},
        {EMFILE, "Too many open files"},
        {EFBIG, "File too large"},
        {ENOSPC, "No space left on device"},
        {EPIPE, "Broken pipe"},
        {ENAMETOOLONG, "File name too long"},
        {ENOTEMPTY, "Directory not empty"},
        {ELOOP, "Too many levels of symbolic links"},
    };
    for (const auto& [number, reason] : kReasons)
        if (number == error)
            return reason;
    return std::strerror(error);
}

int OpenToRead(const std::string& path, bool)
{
    const std::wstring name = Wide(path);
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED && IsFolder(name)) {
        errno = EISDIR;
        return -1;
    }
    return DescriptorOf(handle, _O_RDONLY);
}

bool CloseFile(int fd)
{
    return _close(fd) == 0;
}


std::uint64_t PositionOf(int fd)
{
    const long long position = _lseeki64(fd, 0, SEEK_CUR);
    return position > 0 ? static_cast<std::uint64_t>(position) : 0;
}

// Windows has no files that say they are empty and then wait.
int ReadWithoutWaiting(int)
{
    return -1;
}

void ReadAsBefore(int, int) {}

// Windows's symbolic links are followed by the system when a file is
// opened, and replaced themselves when a file is renamed over them: a save
// replaces the link.
std::optional<std::string> SymbolicLinkAt(const std::string&)
{
    return std::string();
}

unsigned long ProcessNumber()
{
    return GetCurrentProcessId();
}

// Others may read the new file, and a handler that ends the program may
// remove it while it is open.
int CreateNewFile(const std::string& path)
{
    return DescriptorOf(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr),
                        _O_WRONLY);
}

int OpenToOverwrite(const std::string& path)
{
    return DescriptorOf(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                        _O_WRONLY);
}

int WhyNotReplaceable(const std::string& target)
{
    const std::wstring name = Wide(target);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return EACCES;
    // A program that holds the file open without letting others delete it
    // keeps it from being replaced: said now rather than once the work is
    // done.
    const HANDLE handle = CreateFileW(name.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ErrnoOf(GetLastError());
    CloseHandle(handle);
    return 0;
}

// The new file takes the permissions of its folder, as every new file there
// does, and the target's attributes: a hidden file stays hidden.
bool TakePermissionsOf(const std::string& target, int fd)
{
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = GetFileAttributesW(Wide(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kKept) == 0)
        return true;
    FILE_BASIC_INFO information{};
    information.FileAttributes = (attributes & kKept) | FILE_ATTRIBUTE_ARCHIVE;
    return SetFileInformationByHandle(HandleOf(fd), FileBasicInfo, &information, sizeof information) ||
           Failed(false);
}

bool FlushToDisk(int fd)
{
    return FlushFileBuffers(HandleOf(fd)) || Failed(false);
}

bool KeepAside(const std::string& path, const std::string& aside)
{
    const std::wstring from = Wide(path);
    const std::wstring to = Wide(aside);
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
        return true;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && MoveFileExW(from.c_str(), to.c_str(), 0))
        return true;
    errno = ErrnoOf(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? error : GetLastError());
    return false;
}

bool Replace(const std::string& from, const std::string& to)
{
    const std::wstring target = Wide(to);
    if (MoveFileExW(Wide(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // A folder cannot be replaced by a file, as on every system.
    errno = GetLastError() == ERROR_ACCESS_DENIED && IsFolder(target) ? EISDIR : ErrnoOf(GetLastError());
    return false;
}

bool RemoveFile(const std::string& path)
{
    return DeleteFileW(Wide(path).c_str()) || Failed(false);
}

std::string TemporaryFolder()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    std::wstring path(folder, length > 0 && length <= MAX_PATH ? length : 0);
    if (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path.empty() ? "." : Utf8Name(path);
}

int CreateUnnamedFile(const std::string& folder)
{
    const std::string stem = folder + "\\zrlconv-" + std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const HANDLE handle =
            CreateFileW(Wide(stem + std::to_string(attempt) + ".tmp").c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return DescriptorOf(handle, _O_RDWR);
    }
    errno = EEXIST;
    return -1;
}

int CopyWhole(int from, int to)
{
    if (_lseeki64(from, 0, SEEK_SET) < 0)
        return errno;
    constexpr std::size_t kPieceSize = 256 << 10;
    const auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
    for (;;) {
        const std::int64_t got = ReadSome(from, piece.get(), kPieceSize);
        if (got == 0)
            return 0;
        if (got < 0)
            return errno;
        if (const int error = WriteAll(to, piece.get(), static_cast<std::size_t>(got)))
            return error;
    }
}

void* MapLargeBlock(std::size_t size)
{
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void UnmapLargeBlock(void* block, std::size_t) noexcept
{
    VirtualFree(block, 0, MEM_RELEASE);
}

} // namespace zrl::detail

namespace zrl {

std::optional<FileFacts> FactsOf(const std::string& path)
{
    const std::wstring name = detail::Wide(path);
    const HANDLE handle = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, detail::kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE && detail::HasNameTooLong(name)) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    if (handle == INVALID_HANDLE_VALUE)
        return detail::Failed(std::optional<FileFacts>());
    const std::optional<FileFacts> facts = detail::FactsOfHandle(handle);
    CloseHandle(handle);
    return facts;
}

std::optional<FileFacts> FactsOf(int fd)
{
    const HANDLE handle = detail::HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return std::nullopt;
    }
    return detail::FactsOfHandle(handle);
}

} // namespace zrl
