// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Which of the machine's mounts a user is offered, and which mount holds a folder.
#include "platform/Mounts.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kmfm::platform {
namespace {

std::vector<std::string> MountPoints(const std::vector<TMount>& mounts)
{
    std::vector<std::string> points;
    for (const TMount& mount : mounts)
        points.push_back(mount.mountPoint);
    return points;
}

TEST(UserMountsTest, KeepsWhatAUserWouldPickAndNothingVirtual)
{
    const std::string text = "proc /proc proc rw 0 0\n"
                             "sysfs /sys sysfs rw 0 0\n"
                             "devtmpfs /dev devtmpfs rw 0 0\n"
                             "tmpfs /dev/shm tmpfs rw 0 0\n"
                             "/dev/sda2 / ext4 rw 0 0\n"
                             "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                             "/dev/sda3 /home ext4 rw 0 0\n"
                             "/dev/sda1 /boot/efi vfat rw 0 0\n"
                             "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                             "/dev/sdb1 /media/pilot/STICK\\040ONE vfat rw 0 0\n"
                             "/dev/sdc1 /run/media/pilot/CAMERA exfat rw 0 0\n"
                             "server:/share /mnt/net nfs4 rw 0 0\n"
                             "/dev/loop3 /snap/core/123 squashfs ro 0 0\n"
                             "/dev/sda4 /run/lock ext4 rw 0 0\n"
                             "/dev/sdd1 /home ext4 rw 0 0\n"
                             "garbage\n"
                             "\n";
    const std::vector<TMount> mounts = UserMounts(text);
    EXPECT_EQ(MountPoints(mounts), (std::vector<std::string>{"/", "/home", "/media/pilot/STICK ONE", "/mnt/net",
                                                             "/run/media/pilot/CAMERA"}));
    // The later of two mounts on one place is the one in sight.
    EXPECT_EQ(mounts[1].device, "/dev/sdd1");
    EXPECT_EQ(mounts[3].fsType, "nfs4");
}

TEST(UserMountsTest, ARootInAContainerIsKeptAndAMissingRootIsAdded)
{
    EXPECT_EQ(MountPoints(UserMounts("overlay / overlay rw 0 0\noverlay /data overlay rw 0 0\n")),
              std::vector<std::string>{"/"});
    EXPECT_EQ(MountPoints(UserMounts("")), std::vector<std::string>{"/"});
}

TEST(UserMountsTest, MountOfFindsTheInnermostMountByWholeNames)
{
    const std::vector<TMount> mounts = UserMounts("a / ext4 rw 0 0\nb /home ext4 rw 0 0\nc /home/u/disk vfat rw 0 0\n");
    ASSERT_EQ(mounts.size(), 3u);
    struct Case {
        std::string folder;
        int mount;
    };
    for (const Case& c : {Case{"/", 0}, Case{"/home", 1}, Case{"/home/u", 1}, Case{"/homework", 0},
                          Case{"/home/u/disk", 2}, Case{"/home/u/disk/x/y", 2}, Case{"/home/u/diskette", 1}})
        EXPECT_EQ(MountOf(mounts, c.folder), c.mount) << c.folder;
}

// A mount that may block (a network file system whose server is gone, any
// FUSE file system, whose daemon answers every call) is listed from the
// mounts text alone: the folder check never reaches it. Every other mount
// point is checked, and one that is no folder is left out.
TEST(ListedMountsTest, MountsThatMayBlockAreNeverLookedAt)
{
    const std::string text = "/dev/sda1 / ext4 rw 0 0\n"
                             "srv:/export /home/p/nfs nfs4 rw 0 0\n"
                             "//srv/share /home/p/smb cifs rw 0 0\n"
                             "p@host:/ /home/p/ssh fuse.sshfs rw 0 0\n"
                             "/home/p/raw /home/p/bound fuse.bindfs rw 0 0\n"
                             "encfs /home/p/secret fuse rw 0 0\n"
                             "systemd-1 /mnt/auto autofs rw 0 0\n"
                             "/dev/sdb1 /media/p/USB vfat rw 0 0\n"
                             "/dev/sda1 /etc/hostname ext4 rw 0 0\n";
    std::vector<std::string> looked;
    const auto mounts = ListedMounts(
        text,
        [&looked](const std::string& path) {
            looked.push_back(path);
            return path != "/etc/hostname";
        },
        "/nonexistent/labels");
    EXPECT_EQ(looked, (std::vector<std::string>{"/", "/etc/hostname", "/media/p/USB"}));
    EXPECT_EQ(MountPoints(mounts), (std::vector<std::string>{"/", "/home/p/bound", "/home/p/nfs", "/home/p/secret",
                                                             "/home/p/smb", "/home/p/ssh", "/media/p/USB"}));
}

// udev names each label link with the label's unusual bytes as \xHH; the
// label shown is the label as written. Anything that is no such escape stays.
TEST(ListedMountsTest, LabelsFromUdevLinksDecoded)
{
    namespace fs = std::filesystem;
    const test::TTempDir tmp;
    const struct {
        const char* link;
        const char* label;
    } cases[] = {
        {"MY\\x20DISK", "MY DISK"}, {"a\\x5cb\\x2fc", "a\\b/c"}, {"Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"end\\x2", "end\\x2"},     {"odd\\xzz", "odd\\xzz"},    {"\\x20\\x20", "  "},
    };
    std::string text;
    int n = 0;
    for (const auto& c : cases) {
        const std::string device = tmp.Write("dev/disk" + std::to_string(n), "");
        fs::create_directories(tmp.Path() / "labels");
        fs::create_symlink("../dev/disk" + std::to_string(n), tmp.Path() / "labels" / c.link);
        text += device + " /media/m" + std::to_string(n) + " ext4 rw 0 0\n";
        ++n;
    }
    // The same device mounted where looking may block gets no label: finding
    // it would resolve the device, and a label is no reason to wait.
    text += tmp.Dir() + "dev/disk0 /home/p/remote fuse.sshfs rw 0 0\n";
    const auto mounts = ListedMounts(
        text, [](const std::string&) { return true; }, tmp.Dir() + "labels");
    ASSERT_EQ(mounts.size(), std::size(cases) + 2);
    EXPECT_EQ(mounts[1].mountPoint, "/home/p/remote");
    EXPECT_EQ(mounts[1].label, "");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(mounts[i + 2].mountPoint, "/media/m" + std::to_string(i));
        EXPECT_EQ(mounts[i + 2].label, cases[i].label) << cases[i].link;
    }
}

} // namespace
} // namespace kmfm::platform
