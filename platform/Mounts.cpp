// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/Mounts.h"

#include "platform/Folders.h"
#include "platform/ProgramPath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

namespace kmfm::platform {

namespace {

constexpr const char* MountsFile = "/proc/self/mounts";
constexpr const char* LabelLinks = "/dev/disk/by-label";

namespace fs = std::filesystem;

// File systems that hold no user files: the kernel's views, memory-only
// scratch space and container plumbing.
constexpr std::array<std::string_view, 31> VirtualFileSystems{
    "proc",       "sysfs",  "devtmpfs",    "devpts",   "tmpfs",           "ramfs",       "cgroup",    "cgroup2",
    "securityfs", "pstore", "debugfs",     "tracefs",  "configfs",        "fusectl",     "mqueue",    "hugetlbfs",
    "bpf",        "autofs", "binfmt_misc", "efivarfs", "selinuxfs",       "rpc_pipefs",  "nsfs",      "squashfs",
    "overlay",    "aufs",   "nfsd",        "devfs",    "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs"};

// Places of the system's own, whatever is mounted there.
constexpr std::array<std::string_view, 9> SystemPlaces{
    "/proc", "/sys", "/dev", "/run", "/snap", "/boot", "/var/lib/docker", "/var/lib/containers", "/var/snap"};
// Under /run, these are where removable media appear.
constexpr std::array<std::string_view, 2> MediaUnderRun{"/run/media", "/run/mount"};

bool IsAtOrBelow(std::string_view folder, std::string_view place)
{
    if (place == RootFolder)
        return true;
    return folder.substr(0, place.size()) == place &&
           (folder.size() == place.size() || folder[place.size()] == PathDelim);
}

// /proc/self/mounts writes space, tab, newline and backslash as \ooo.
std::string Unescaped(const std::string& field)
{
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                text.push_back(static_cast<char>(std::stoi(digits, nullptr, 8)));
                i += 3;
                continue;
            }
        }
        text.push_back(field[i]);
    }
    return text;
}

bool UserWouldPick(const TMount& mount)
{
    if (mount.mountPoint == RootFolder)
        return true;
    if (std::find(VirtualFileSystems.begin(), VirtualFileSystems.end(), mount.fsType) != VirtualFileSystems.end())
        return false;
    const bool media = std::any_of(MediaUnderRun.begin(), MediaUnderRun.end(),
                                   [&](std::string_view place) { return IsAtOrBelow(mount.mountPoint, place); });
    if (media)
        return true;
    return std::none_of(SystemPlaces.begin(), SystemPlaces.end(),
                        [&](std::string_view place) { return IsAtOrBelow(mount.mountPoint, place); });
}

// Network file systems: a mount whose server is gone can block any call that
// touches it, so nothing here looks at them beyond the mounts file.
constexpr std::array<std::string_view, 12> NetworkFileSystems{"nfs",   "nfs4",       "cifs",        "smb3",
                                                              "smbfs", "fuse.sshfs", "9p",          "afs",
                                                              "ceph",  "glusterfs",  "fuse.rclone", "davfs"};

// Network file systems, any FUSE file system (its daemon answers every call
// and may hang) and the automounter (a look mounts, and may wait on, what it
// serves).
bool MayBlock(const TMount& mount)
{
    const std::string_view type = mount.fsType;
    return std::find(NetworkFileSystems.begin(), NetworkFileSystems.end(), type) != NetworkFileSystems.end() ||
           type == "fuse" || type.rfind("fuse.", 0) == 0 || type == "autofs";
}

// udev writes a label's unusual characters as \xHH in the link names.
std::string DecodedLabel(const std::string& name)
{
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto hex = [&](std::size_t at) { return std::isxdigit(static_cast<unsigned char>(name[at])) != 0; };
        if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size() && hex(i + 2) && hex(i + 3)) {
            label.push_back(static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16)));
            i += 3;
            continue;
        }
        label.push_back(name[i]);
    }
    return label;
}

// Volume labels by device, from the links udev keeps (none on machines without udev).
std::map<std::string, std::string> LabelsByDevice(const std::string& labelFolder)
{
    std::map<std::string, std::string> labels;
    std::error_code error;
    for (fs::directory_iterator it{labelFolder, error}; !error && it != fs::directory_iterator{}; it.increment(error)) {
        std::error_code ignored;
        const fs::path device = fs::canonical(it->path(), ignored);
        if (!ignored)
            labels[device.string()] = DecodedLabel(it->path().filename().string());
    }
    return labels;
}

} // namespace

std::vector<TMount> UserMounts(const std::string& mountsText)
{
    std::vector<TMount> mounts;
    std::istringstream lines{mountsText};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields{line};
        std::string device;
        std::string mountPoint;
        std::string fsType;
        if (!(fields >> device >> mountPoint >> fsType))
            continue;
        TMount mount{Unescaped(mountPoint), Unescaped(device), fsType, {}};
        if (mount.mountPoint.empty() || mount.mountPoint.front() != PathDelim || !UserWouldPick(mount))
            continue;
        // A later mount on the same place hides the earlier one.
        std::erase_if(mounts, [&](const TMount& seen) { return seen.mountPoint == mount.mountPoint; });
        mounts.push_back(std::move(mount));
    }
    if (std::none_of(mounts.begin(), mounts.end(), [](const TMount& mount) { return mount.mountPoint == RootFolder; }))
        mounts.push_back(TMount{RootFolder, {}, {}, {}});
    std::sort(mounts.begin(), mounts.end(),
              [](const TMount& a, const TMount& b) { return a.mountPoint < b.mountPoint; });
    return mounts;
}

int MountOf(const std::vector<TMount>& mounts, const std::string& folder)
{
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        const std::string& place = mounts[i].mountPoint;
        if (IsAtOrBelow(folder, place) && (best < 0 || place.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = place.size();
        }
    }
    return best;
}

std::vector<TMount> ListedMounts(const std::string& mountsText, const TFolderCheck& isFolder,
                                 const std::string& labelFolder)
{
    std::vector<TMount> mounts = UserMounts(mountsText);
    // Bind mounts of single files (containers do this) are no place to pick.
    std::erase_if(mounts, [&isFolder](const TMount& mount) { return !MayBlock(mount) && !isFolder(mount.mountPoint); });
    const std::map<std::string, std::string> labels = LabelsByDevice(labelFolder);
    for (TMount& mount : mounts) {
        if (mount.device.empty() || mount.device.front() != PathDelim || MayBlock(mount))
            continue;
        std::error_code ignored;
        const fs::path device = fs::canonical(mount.device, ignored);
        const auto label = labels.find(ignored ? mount.device : device.string());
        if (label != labels.end())
            mount.label = label->second;
    }
    return mounts;
}

std::vector<TMount> MachineMounts()
{
    std::ifstream in{MountsFile};
    std::ostringstream text;
    text << in.rdbuf();
    return ListedMounts(
        text.str(),
        [](const std::string& path) {
            std::error_code ignored;
            return fs::is_directory(path, ignored);
        },
        LabelLinks);
}

} // namespace kmfm::platform
