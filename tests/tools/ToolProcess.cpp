// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/tools/ToolProcess.h"

#include "tests/support/TempDir.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace kmfm::test {

namespace {

constexpr unsigned TimeoutSeconds = 20;
constexpr uid_t Nobody = 65534;

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in{p, std::ios::binary};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only async-signal-safe calls from here to exec: the test process may have threads.
[[noreturn]] void RunChild(const std::string& program, const std::vector<char*>& argv, int out, int err,
                           const TToolOptions& options)
{
    if (err < 0 || ::dup2(err, 2) < 0)
        ::_exit(127);
    if (options.Stdout == TStdout::Closed)
        ::close(1);
    else if (options.Stdout == TStdout::Merged)
        ::dup2(2, 1);
    else if (out < 0 || ::dup2(out, 1) < 0)
        ::_exit(127);
    if (out > 2)
        ::close(out);
    ::close(err);
    if (options.Stdout == TStdout::BrokenPipe)
        ::signal(SIGPIPE, SIG_IGN); // kept across exec
    if (options.AsOrdinaryUser && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
        ::_exit(CannotDropRoot);
    ::alarm(TimeoutSeconds); // kept across exec
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// Whether user "nobody" can reach and run path: every folder on the way
// must let others pass, the file must let others run it.
bool OthersCanRun(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if ((fs::status(path, error).permissions() & fs::perms::others_exec) == fs::perms::none || error)
        return false;
    for (fs::path p = path.parent_path(); !p.empty(); p = p.parent_path()) {
        if ((fs::status(p, error).permissions() & fs::perms::others_exec) == fs::perms::none || error)
            return false;
        if (p == p.root_path())
            break;
    }
    return true;
}

// A copy of the built tool that an ordinary user can run wherever the build
// lies (a root user's home is often closed to others), made once per test
// program and removed with it. Empty when the temporary folder is closed too.
std::string ReachableCopy(const std::string& program)
{
    namespace fs = std::filesystem;
    static const TTempDir folder;
    static const std::string copy = [&] {
        const fs::path target = folder.Path() / "kmfm-list";
        std::error_code error;
        fs::permissions(folder.Path(),
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
                        error);
        if (!fs::copy_file(program, target, fs::copy_options::overwrite_existing, error) || !OthersCanRun(target))
            return std::string{};
        return target.string();
    }();
    return copy;
}

} // namespace

TToolRun RunKmfmList(const std::vector<std::string>& args, const TToolOptions& options)
{
    std::string program = BinDir() + "/kmfm-list";
    if (options.AsOrdinaryUser && ::geteuid() == 0 && !OthersCanRun(program)) {
        program = ReachableCopy(program);
        if (program.empty())
            return {CannotDropRoot, "", "no place an ordinary user can reach holds a copy of kmfm-list\n"};
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    TTempDir io;
    const auto outPath = io.Path() / "out";
    const auto errPath = io.Path() / "err";
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int out = -1;
    switch (options.Stdout) {
    case TStdout::Captured: out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600); break;
    case TStdout::FullDevice: out = ::open("/dev/full", O_WRONLY | O_CLOEXEC); break;
    case TStdout::Closed:
    case TStdout::Merged: break;
    case TStdout::BrokenPipe: {
        // The reading end is gone before the child starts, so its first
        // write already meets a pipe without a reader.
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            ::close(ends[0]);
            out = ends[1];
        }
        break;
    }
    }

    TToolRun run;
    const pid_t child = ::fork();
    if (child == 0)
        RunChild(program, argv, out, err, options);
    if (out >= 0)
        ::close(out);
    if (err >= 0)
        ::close(err);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
    if (options.Stdout == TStdout::Captured)
        run.Out = ReadAll(outPath);
    run.Err = ReadAll(errPath);
    return run;
}

} // namespace kmfm::test
