// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/Spawn.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kmfm::platform {

namespace {

std::string FindProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t from = 0;
    while (from <= folders.size()) {
        std::size_t end = folders.find(':', from);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(from, end - from);
        std::string candidate = (folder.empty() ? std::string{"."} : folder) + "/" + program;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        from = end + 1;
    }
    return {};
}

// Reads the errno the child sent before _exit; 0 once exec closed the pipe.
int ChildError(int fd)
{
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(fd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

} // namespace

TSpawnResult Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& setEnv, bool detached)
{
    TSpawnResult result;
    if (argv.empty() || argv.front().empty()) {
        result.Error = std::strerror(ENOENT);
        return result;
    }
    const std::string program = FindProgram(argv.front());
    if (program.empty()) {
        result.Error = std::strerror(ENOENT);
        return result;
    }
    // Everything the child needs is made before fork: after it, only
    // async-signal-safe calls, since this process has other threads.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::size_t inherited = 0;
    for (char** e = environ; e && *e; ++e)
        ++inherited;
    std::vector<char*> env;
    env.reserve(setEnv.size() + inherited + 1);
    for (const std::string& e : setEnv)
        env.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; e && *e; ++e) {
        const char* equals = std::strchr(*e, '=');
        const std::size_t nameLength = equals ? static_cast<std::size_t>(equals - *e) : std::strlen(*e);
        bool replaced = false;
        for (const std::string& s : setEnv)
            replaced = replaced ||
                       (s.size() > nameLength && s.compare(0, nameLength, *e, nameLength) == 0 && s[nameLength] == '=');
        if (!replaced)
            env.push_back(*e);
    }
    env.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        result.Error = std::strerror(errno);
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        result.Error = std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        return result;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        if (detached) {
            const pid_t grandchild = ::fork();
            if (grandchild != 0)
                ::_exit(grandchild < 0 ? 1 : 0);
        }
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0 && null != 0) {
            ::dup2(null, 0);
            ::close(null);
        }
        ::execve(program.c_str(), args.data(), env.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t sent = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    if (detached) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    const int error = ChildError(report[0]);
    ::close(report[0]);
    if (error != 0) {
        if (!detached) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        result.Error = std::strerror(error);
        return result;
    }
    result.Pid = child;
    return result;
}

bool Reaped(pid_t pid, TChildEnd& end)
{
    end = {false, -1};
    int raw = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(pid, &raw, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got != pid)
        return got < 0; // no such child any more: nothing left to wait for
    if (WIFSIGNALED(raw))
        end = {true, WTERMSIG(raw)};
    else
        end = {false, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
    return true;
}

} // namespace kmfm::platform
