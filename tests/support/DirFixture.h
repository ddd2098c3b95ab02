#pragma once
// A temporary program folder (with the pictures the main window loads) and a
// folder tree for the directory dialog. The working directory, the program
// path and the error box are put back after every test, since the dialog
// moves the working directory on purpose.
#include "tests/support/TempDir.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kmfm::test {

class TDirFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates a folder (and those above it) under the temporary folder; returns
    // its path without a final separator.
    std::string MakeDir(const std::string& relative) const;
    // The temporary folder's path without a final separator.
    std::string Root() const { return temp_.Path().string(); }
    static std::string WorkingDirectory();

    TTempDir temp_{};
    QStringList errors_{};

private:
    std::filesystem::path savedWorkingDirectory_{};
};

} // namespace kmfm::test
