#pragma once
// Runs zrlconv-cli in a folder of the test's own and collects what it did.

#include "temporary_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace zrltest {

struct CliResult {
    int status = -1; // the exit status; -1 when the program did not exit by itself
    int signal = 0;  // the signal that ended the program, if one did
    std::string out;
    std::string err;
};

// Limits set on the program before it starts.
struct CliLimits {
    std::optional<rlim_t> fileSize = {};     // RLIMIT_FSIZE
    std::optional<rlim_t> addressSpace = {}; // RLIMIT_AS
    std::optional<rlim_t> openFiles = {};    // RLIMIT_NOFILE, with no descriptor but 0, 1 and 2 inherited
    std::optional<rlim_t> processes = {};    // RLIMIT_NPROC: threads too; root is not held to it
};

// Someone else than root, for a test that runs as root and needs a limit or
// a permission that root is not held to; empty when the test does not run
// as root.
struct OtherUser {
    uid_t uid;
    gid_t gid;
};
inline std::optional<OtherUser> NobodyIfRoot()
{
    if (geteuid() != 0)
        return std::nullopt;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return std::nullopt;
    return OtherUser{nobody->pw_uid, nobody->pw_gid};
}

// What the program starts with besides its arguments.
struct CliSetUp {
    std::string standardInput = "/dev/null";
    std::string appendOutputTo = {}; // standard output appended to this file; captured when empty
    int outputDescriptor = -1;       // standard output on this descriptor (a pipe, say) instead
    CliLimits limits = {};
    std::vector<std::string> environment = {}; // NAME=VALUE added for the program
    std::optional<OtherUser> user = {};        // who runs the program, when not the test's user
};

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
        if (setUp.user && (setgroups(0, nullptr) != 0 || setgid(setUp.user->gid) != 0 || setuid(setUp.user->uid) != 0))
            _exit(127);
        if (setUp.limits.openFiles)
            close_range(3, ~0U, 0);
        const std::pair<__rlimit_resource_t, std::optional<rlim_t>> limits[] = {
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

} // namespace zrltest
