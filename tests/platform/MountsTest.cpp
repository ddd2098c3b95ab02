// Which of the machine's mounts a user is offered, and which mount holds a folder.
#include "platform/Mounts.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kmfm::platform
