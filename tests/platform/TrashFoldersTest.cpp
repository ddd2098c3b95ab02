// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The trash of a file system other than the home's (a small tmpfs mounted
// for the test, so it needs root): the shared .Trash only when it is a real
// folder with the sticky bit, else .Trash-<uid>; a link or another user's
// folder planted in their place is passed over with nothing made in it, and
// the file stays where it was.
#include "platform/TrashFolders.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kmfm::platform {
namespace {

namespace fs = std::filesystem;

// Another user, who may plant folders and links on a shared disk.
constexpr uid_t Other = 65534;

class TMounted {
public:
    TMounted(const std::string& command, std::string target) : target_{std::move(target)}
    {
        mounted_ = std::system((command + " 2>/dev/null").c_str()) == 0;
    }
    ~TMounted()
    {
        if (mounted_ && std::system(("umount '" + target_ + "' 2>/dev/null").c_str()) != 0)
            ADD_FAILURE() << "could not unmount " << target_;
    }
    bool Mounted() const { return mounted_; }

private:
    std::string target_;
    bool mounted_{false};
};

class TrashFoldersTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(disk_);
        fs::create_directories(home_);
        mount_.emplace("mount -t tmpfs -o size=1m,mode=1777 tmpfs '" + disk_.string() + "'", disk_.string());
        if (!mount_->Mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    void TearDown() override { mount_.reset(); }

    std::string User() const { return std::to_string(::geteuid()); }
    TTrashPlaces Places() const { return {home_.string(), ::geteuid()}; }
    static void OwnedByOther(const fs::path& path) { ASSERT_EQ(::lchown(path.c_str(), Other, Other), 0) << path; }

    test::TTempDir temp_;
    fs::path disk_{temp_.Path() / "disk"};
    fs::path home_{temp_.Path() / "home/.local/share"};
    std::optional<TMounted> mount_;
};

TEST_F(TrashFoldersTest, OnlyATrashThatNoOneElseCanHavePlantedIsUsed)
{
    const std::string uid = User();
    struct TCase {
        const char* Name;
        std::function<void(const fs::path& disk)> Plant;
        const char* Trash; // under the disk's top; "" for none
    };
    const auto sticky = [](const fs::path& folder) {
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
    };
    const auto elsewhere = [](const fs::path& disk) {
        fs::create_directory(disk / "elsewhere");
        OwnedByOther(disk / "elsewhere");
        fs::permissions(disk / "elsewhere", fs::perms::all | fs::perms::sticky_bit);
    };
    const std::string own = ".Trash-" + uid;
    const std::string shared = ".Trash/" + uid;
    const std::vector<TCase> cases{
        {"nothing yet", [](const fs::path&) {}, own.c_str()},
        {"a shared .Trash with the sticky bit", [&](const fs::path& d) { sticky(d / ".Trash"); }, shared.c_str()},
        {"a shared .Trash without it",
         [](const fs::path& d) {
             fs::create_directory(d / ".Trash");
             fs::permissions(d / ".Trash", fs::perms::all);
         },
         own.c_str()},
        {".Trash a link to a sticky folder",
         [&](const fs::path& d) {
             elsewhere(d);
             fs::create_symlink(d / "elsewhere", d / ".Trash");
         },
         own.c_str()},
        {".Trash/<uid> a link",
         [&](const fs::path& d) {
             sticky(d / ".Trash");
             elsewhere(d);
             fs::create_symlink(d / "elsewhere", d / ".Trash" / uid);
         },
         own.c_str()},
        {".Trash/<uid> another user's",
         [&](const fs::path& d) {
             sticky(d / ".Trash");
             fs::create_directory(d / ".Trash" / uid);
             OwnedByOther(d / ".Trash" / uid);
         },
         own.c_str()},
        {".Trash-<uid> a link",
         [&](const fs::path& d) {
             elsewhere(d);
             fs::create_symlink(d / "elsewhere", d / own);
         },
         ""},
        // Followed, it would put the trash among the player's own files.
        {".Trash-<uid> a link to a folder of the player's",
         [&](const fs::path& d) {
             fs::create_directory(d / "mine");
             fs::create_symlink(d / "mine", d / own);
         },
         ""},
        {".Trash-<uid> a link to another file system",
         [&](const fs::path& d) {
             fs::create_directory(temp_.Path() / "elsewhere");
             fs::create_symlink(temp_.Path() / "elsewhere", d / own);
         },
         ""},
        {".Trash-<uid> another user's",
         [&](const fs::path& d) {
             fs::create_directory(d / own);
             OwnedByOther(d / own);
             fs::permissions(d / own, fs::perms::all);
         },
         ""},
        {".Trash-<uid>/files a link",
         [&](const fs::path& d) {
             elsewhere(d);
             fs::create_directory(d / own);
             fs::create_symlink(d / "elsewhere", d / own / "files");
         },
         ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& entry : fs::directory_iterator{disk_})
            fs::remove_all(entry.path());
        fs::remove_all(temp_.Path() / "elsewhere");
        c.Plant(disk_);
        const bool sharedBefore = fs::exists(fs::symlink_status(disk_ / ".Trash" / uid));
        const std::string file = temp_.Write("disk/sub/a b.mis", "mission");

        const std::optional<TTrashed> trashed = MoveToTrashFolder(file, Places());

        // Whatever was planted got nothing.
        for (const fs::path& planted : {disk_ / "elsewhere", disk_ / "mine", temp_.Path() / "elsewhere"}) {
            if (fs::is_directory(planted)) {
                EXPECT_TRUE(test::FolderEntries(planted).empty()) << planted;
            }
        }
        if (std::string{c.Trash}.empty()) {
            EXPECT_FALSE(trashed);
            EXPECT_EQ(test::FileBytes(file), "mission");
            continue;
        }
        ASSERT_TRUE(trashed);
        const fs::path trash = disk_ / c.Trash;
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(trashed->TrashedPath, (trash / "files/a b.mis").string());
        EXPECT_EQ(trashed->InfoPath, (trash / "info/a b.mis.trashinfo").string());
        EXPECT_EQ(test::FileBytes(trashed->TrashedPath), "mission");
        // The path is relative to the disk's top, so the record holds
        // wherever the disk is mounted next.
        const std::string info = test::FileBytes(trashed->InfoPath);
        EXPECT_EQ(info.rfind("[Trash Info]\nPath=sub/a%20b.mis\nDeletionDate=", 0), 0u) << info;
        struct stat st {};
        ASSERT_EQ(::lstat(trash.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        // Nothing made in a shared .Trash passed over.
        if (std::string{c.Trash} == own) {
            EXPECT_EQ(fs::exists(fs::symlink_status(disk_ / ".Trash" / uid)), sharedBefore);
        }
    }
}

// The record is made first; when the file cannot be moved in after it (here
// a file something is mounted on, which cannot be renamed), the record goes
// and the file stays.
TEST_F(TrashFoldersTest, ARenameThatFailsLeavesNoRecord)
{
    const std::string file = temp_.Write("disk/busy.mis", "mission");
    const std::string source = temp_.Write("source.mis", "bound");
    TMounted bound{"mount --bind '" + source + "' '" + file + "'", file};
    if (!bound.Mounted())
        GTEST_SKIP() << "cannot bind-mount a file here";

    EXPECT_FALSE(MoveToTrashFolder(file, Places()));

    EXPECT_EQ(test::FileBytes(file), "bound");
    // The bound file's device is its source's, the home's: its trash is
    // the home trash, which may be tried, but holds no record after.
    for (const fs::path& info : {disk_ / (".Trash-" + User()) / "info", home_ / "Trash/info"})
        EXPECT_TRUE(!fs::exists(info) || test::FolderEntries(info).empty()) << info;
}

} // namespace
} // namespace kmfm::platform
