// The read layer takes only regular files: a FIFO would block the opening
// (and the whole window with it) until some writer came, and a device never
// ends or holds no mission. Both are refused at once, by name, and closed.
#include "platform/BinaryFile.h"
#include "platform/Errors.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace kmfm::platform {
namespace {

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

} // namespace
} // namespace kmfm::platform
