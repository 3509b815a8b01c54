#pragma once
// Runs zrlconv-cli in a folder of the test's own and collects what it did:
// by fork and exec on POSIX systems, by CreateProcessW on Windows.

#include "temporary_folder.h"

#ifdef _WIN32
#include "conversion/windows_names.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace zrltest {

// What the program reads when the test gives it nothing.
inline const std::string kNoInput = kNullDevice;

// The variable that names the temporary folder.
#ifdef _WIN32
inline constexpr const char* kTemporaryFolderVariable = "TMP";
#else
inline constexpr const char* kTemporaryFolderVariable = "TMPDIR";
#endif

struct CliResult {
    int status = -1; // the exit status; -1 when the program did not exit by itself
    int signal = 0;  // the signal that ended the program, if one did
    std::string out;
    std::string err;
};

// Limits set on the program before it starts, on POSIX systems.
struct CliLimits {
    std::optional<std::uint64_t> fileSize = {};     // RLIMIT_FSIZE
    std::optional<std::uint64_t> addressSpace = {}; // RLIMIT_AS
    std::optional<std::uint64_t> openFiles = {};    // RLIMIT_NOFILE, with no descriptor but 0, 1 and 2 inherited
    std::optional<std::uint64_t> processes = {};    // RLIMIT_NPROC: threads too; root is not held to it
};

// Someone else than root, for a test that runs as root and needs a limit or
// a permission that root is not held to; empty when the test does not run
// as root.
struct OtherUser {
    unsigned uid;
    unsigned gid;
};

// What the program starts with besides its arguments.
struct CliSetUp {
    std::string standardInput = kNoInput;
    std::string appendOutputTo = {}; // standard output appended to this file; captured when empty
    int outputDescriptor = -1;       // standard output on this descriptor (a pipe, say) instead; POSIX only
    std::vector<int> closed = {};    // standard descriptors closed before the start; POSIX only
    CliLimits limits = {};           // POSIX only
    std::vector<std::string> environment = {}; // NAME=VALUE added for the program
    std::optional<OtherUser> user = {};        // who runs the program, when not the test's user; POSIX only
};

#ifdef _WIN32

// The command line that CommandLineToArgvW and the C library read back as
// args, the program first.
inline std::wstring CommandLineOf(const std::vector<std::string>& args)
{
    std::wstring line;
    for (const std::string& arg : args) {
        const std::wstring wide = zrl::Utf16Name(arg);
        if (!line.empty())
            line += L' ';
        if (!wide.empty() && wide.find_first_of(L" \t\"") == std::wstring::npos) {
            line += wide;
            continue;
        }
        // Backslashes are doubled where a quote follows them.
        line += L'"';
        std::size_t backslashes = 0;
        for (wchar_t c : wide) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        line.append(2 * backslashes, L'\\');
        line += L'"';
    }
    return line;
}

class CliFolder : public TemporaryFolder {
protected:
    CliResult Run(const std::vector<std::string>& args, const CliSetUp& setUp = {}) const
    {
        if (setUp.outputDescriptor >= 0 || !setUp.closed.empty() || setUp.user || setUp.limits.fileSize || setUp.limits.addressSpace ||
            setUp.limits.openFiles || setUp.limits.processes)
            ADD_FAILURE() << "descriptors, limits and users are set up on POSIX systems only";
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        const auto open = [&](const std::string& path, DWORD access, DWORD disposition) {
            return CreateFileW(zrl::Utf16Name(path).c_str(), access, kShareAll, &inherited, disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = open(setUp.standardInput, GENERIC_READ, OPEN_EXISTING);
        start.hStdOutput = setUp.appendOutputTo.empty() ? open(OutPath(), GENERIC_WRITE, CREATE_ALWAYS)
                                                        : open(setUp.appendOutputTo, FILE_APPEND_DATA, OPEN_ALWAYS);
        start.hStdError = open(ErrPath(), GENERIC_WRITE, CREATE_ALWAYS);

        // The environment block: this process's, and the variables added in
        // place of those of the same name, in any case.
        std::wstring environment;
        if (!setUp.environment.empty()) {
            const auto name = [](std::wstring_view variable) {
                std::wstring upper(variable.substr(0, variable.find(L'=', 1)));
                for (wchar_t& c : upper)
                    c = static_cast<wchar_t>(towupper(c));
                return upper;
            };
            std::vector<std::wstring> added;
            for (const std::string& variable : setUp.environment)
                added.push_back(name(zrl::Utf16Name(variable)));
            wchar_t* inheritedBlock = GetEnvironmentStringsW();
            for (const wchar_t* variable = inheritedBlock; *variable; variable += wcslen(variable) + 1)
                if (std::find(added.begin(), added.end(), name(variable)) == added.end())
                    environment.append(variable).push_back(L'\0');
            FreeEnvironmentStringsW(inheritedBlock);
            for (const std::string& variable : setUp.environment)
                environment.append(zrl::Utf16Name(variable)).push_back(L'\0');
            environment.push_back(L'\0');
        }

        std::vector<std::string> line{ZRLCONV_CLI};
        line.insert(line.end(), args.begin(), args.end());
        std::wstring command = CommandLineOf(line);
        PROCESS_INFORMATION process{};
        const bool started = CreateProcessW(zrl::Utf16Name(ZRLCONV_CLI).c_str(), command.data(), nullptr, nullptr,
                                            TRUE, CREATE_UNICODE_ENVIRONMENT,
                                            environment.empty() ? nullptr : environment.data(),
                                            zrl::Utf16Name(folder_).c_str(), &start, &process);
        for (HANDLE handle : {start.hStdInput, start.hStdOutput, start.hStdError})
            CloseHandle(handle);
        EXPECT_TRUE(started) << "cannot start " << ZRLCONV_CLI << ": error " << GetLastError();
        if (!started)
            return {};
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        return {static_cast<int>(status), 0, setUp.appendOutputTo.empty() ? Contents(OutPath()) : "",
                Contents(ErrPath())};
    }

private:
    std::string OutPath() const { return root_ + "\\stdout"; }
    std::string ErrPath() const { return root_ + "\\stderr"; }
};

#else

inline std::optional<OtherUser> NobodyIfRoot()
{
    if (geteuid() != 0)
        return std::nullopt;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return std::nullopt;
    return OtherUser{nobody->pw_uid, nobody->pw_gid};
}

class CliFolder : public TemporaryFolder {
protected:
    CliResult Run(const std::vector<std::string>& args, const CliSetUp& setUp = {}) const
    {
        return Finish(Start(args, setUp));
    }

    // Starts the program in the folder; Finish waits for it.
    pid_t Start(const std::vector<std::string>& args, const CliSetUp& setUp = {}) const
    {
        unlink(OutPath().c_str()); // what another run captured
        const pid_t child = fork();
        if (child != 0)
            return child;
        if (chdir(folder_.c_str()) != 0)
            _exit(127);
        dup2(open(setUp.standardInput.c_str(), O_RDONLY), STDIN_FILENO);
        if (setUp.outputDescriptor >= 0)
            dup2(setUp.outputDescriptor, STDOUT_FILENO);
        else if (!setUp.appendOutputTo.empty())
            dup2(open(setUp.appendOutputTo.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644), STDOUT_FILENO);
        else
            dup2(open(OutPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(open(ErrPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        for (int fd : setUp.closed)
            close(fd);
        if (setUp.user && (setgroups(0, nullptr) != 0 || setgid(setUp.user->gid) != 0 || setuid(setUp.user->uid) != 0))
            _exit(127);
        if (setUp.limits.openFiles)
            close_range(3, ~0U, 0);
        const std::pair<__rlimit_resource_t, std::optional<std::uint64_t>> limits[] = {
            {RLIMIT_FSIZE, setUp.limits.fileSize},
            {RLIMIT_AS, setUp.limits.addressSpace},
            {RLIMIT_NOFILE, setUp.limits.openFiles},
            {RLIMIT_NPROC, setUp.limits.processes},
        };
        for (const auto& [resource, value] : limits) {
            const rlimit limit{value.value_or(0), value.value_or(0)};
            if (value)
                setrlimit(resource, &limit);
        }
        for (const std::string& variable : setUp.environment)
            putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv{const_cast<char*>(ZRLCONV_CLI)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(ZRLCONV_CLI, argv.data());
        _exit(127);
    }

    CliResult Finish(pid_t child) const
    {
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0,
                Contents(OutPath()), Contents(ErrPath())};
    }

private:
    std::string OutPath() const { return root_ + "/stdout"; }
    std::string ErrPath() const { return root_ + "/stderr"; }
};

#endif

} // namespace zrltest
