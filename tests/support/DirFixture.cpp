#include "tests/support/DirFixture.h"

#include "platform/ProgramPath.h"
#include "widgets/ErrorBox.h"

namespace kmfm::test {

namespace fs = std::filesystem;

void TDirFixture::SetUp()
{
    savedWorkingDirectory_ = fs::current_path();
    platform::SetProgramPathForTesting(temp_.Dir() + "kmfm");
    // The main window loads its pictures from Media/ beside the program.
    std::error_code error;
    const fs::path media = fs::path{BinDir()} / "Media";
    if (fs::is_directory(media, error))
        fs::copy(media, temp_.Path() / "Media", fs::copy_options::recursive, error);
    ui::SetErrorBoxHookForTesting([this](const QString& text) { errors_.push_back(text); });
}

void TDirFixture::TearDown()
{
    ui::SetErrorBoxHookForTesting({});
    platform::SetProgramPathForTesting({});
    fs::current_path(savedWorkingDirectory_);
}

std::string TDirFixture::MakeDir(const std::string& relative) const
{
    const fs::path folder = temp_.Path() / relative;
    fs::create_directories(folder);
    return folder.string();
}

std::string TDirFixture::WorkingDirectory()
{
    return fs::current_path().string();
}

} // namespace kmfm::test
