// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The read layer takes only regular files: a FIFO would block the opening
// (and the whole window with it) until some writer came, and a device never
// ends or holds no mission. Both are refused at once, by name, and closed.
#include "platform/BinaryFile.h"
#include "platform/Errors.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kmfm::platform {
namespace {

// An opening that blocks on a FIFO fails its test within seconds instead of
// hanging until ctest gives up: once the time is over, the watchdog opens the
// FIFO for writing, which lets the blocked reader go on, and fails the test.
class TFifoWatchdog {
public:
    explicit TFifoWatchdog(std::string fifo) : fifo_{std::move(fifo)}, thread_{[this] { Watch(); }} {}
    ~TFifoWatchdog()
    {
        {
            const std::lock_guard lock{mutex_};
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (fired_)
            ADD_FAILURE() << "opening " << fifo_ << " blocked until the watchdog wrote to it";
        if (writer_ >= 0)
            ::close(writer_);
    }
    TFifoWatchdog(const TFifoWatchdog&) = delete;
    TFifoWatchdog& operator=(const TFifoWatchdog&) = delete;

private:
    void Watch()
    {
        std::unique_lock lock{mutex_};
        if (wake_.wait_for(lock, std::chrono::seconds{5}, [this] { return done_; }))
            return;
        fired_ = true;
        writer_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    }

    std::string fifo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_{false};
    bool fired_{false};
    int writer_{-1};
    std::thread thread_;
};

int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

TEST(BinaryFile, RefusesWhatIsNotARegularFile)
{
    const test::TTempDir dir;
    const std::string fifo = dir.Dir() + "pipe.mis";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int before = OpenDescriptors();
    const TFifoWatchdog watchdog{fifo};
    for (const std::string& name : {fifo, std::string{"/dev/zero"}, std::string{"/dev/null"}}) {
        try {
            TBinaryFile file{name};
            ADD_FAILURE() << name << " opened";
        } catch (const EInOutError& e) {
            EXPECT_EQ(std::string{e.what()}, name + ": Not a regular file");
            EXPECT_EQ(e.FileName(), name);
        }
    }
    EXPECT_EQ(OpenDescriptors(), before) << "a refused file was left open";
}

// A scan opens what its listing has just found to be a regular file by its
// name inside the folder, without looking at it again. Should something else
// have taken the file's place in the meantime, the read still neither blocks
// nor succeeds.
TEST(BinaryFile, ListedFileReplacedMeanwhileFailsWithoutBlocking)
{
    const test::TTempDir dir;
    const std::string fifo = dir.Dir() + "pipe.mis";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path() / "folder.mis");
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {fifo, fifo + ": Read beyond end of file"},
        {dir.Dir() + "folder.mis", dir.Dir() + "folder.mis: File access denied"},
        {dir.Dir() + "gone.mis", dir.Dir() + "gone.mis: File not found"},
    };
    const TListedFolder listed{dir.Dir()};
    const int before = OpenDescriptors();
    const TFifoWatchdog watchdog{fifo};
    for (const auto& c : cases) {
        try {
            TBinaryFile file{c.name, &listed};
            unsigned char byte;
            file.BlockRead(&byte, 1);
            ADD_FAILURE() << c.name << " read";
        } catch (const EInOutError& e) {
            EXPECT_EQ(std::string{e.what()}, c.message);
        }
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// The folder is opened once; a file is found by its name inside it, or by its
// whole path when it lies elsewhere or the folder could not be opened.
TEST(BinaryFile, ListedFolderFindsItsFilesAndLeavesOthersToTheirPath)
{
    const test::TTempDir dir;
    const std::string inside = dir.Write("in/m.mis", "KMFM");
    const std::string elsewhere = dir.Write("out/m.mis", "MFMK");
    const TListedFolder in{dir.Dir() + "in/"};
    const TListedFolder missing{dir.Dir() + "nowhere/"};
    const struct {
        const std::string& path;
        const TListedFolder* listed;
        const char* bytes;
    } cases[] = {
        {inside, nullptr, "KMFM"},
        {inside, &in, "KMFM"},
        {elsewhere, &in, "MFMK"},
        {inside, &missing, "KMFM"},
    };
    for (const auto& c : cases) {
        TBinaryFile file{c.path, c.listed};
        EXPECT_EQ(file.View(4), c.bytes) << c.path;
    }
    // Found by name inside the folder: the working folder does not matter.
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path() / "out");
    const std::string relativeDir = "../in/";
    const TListedFolder relative{relativeDir};
    std::filesystem::current_path(was);
    TBinaryFile file{relativeDir + "m.mis", &relative};
    EXPECT_EQ(file.View(4), "KMFM");
}

} // namespace
} // namespace kmfm::platform
