// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The machine's mounted file systems, as far as a user would pick one to look
// for missions on: the root, home, removable and network mounts.
#include <functional>
#include <string>
#include <vector>

namespace kmfm::platform {

struct TMount {
    std::string mountPoint;
    std::string device;
    std::string fsType;
    std::string label;
};

// The user's mounts from the text of /proc/self/mounts: the kernel's virtual
// file systems and the system's own places (/proc, /sys, /dev, /run ...) are
// left out, the root is always kept, a mount point mounted twice is listed
// once. Sorted by mount point, so the root comes first.
std::vector<TMount> UserMounts(const std::string& mountsText);

// Index of the mount that holds folder (the longest mount point above it), or -1.
int MountOf(const std::vector<TMount>& mounts, const std::string& folder);

// Whether a path is a folder: the one call that touches a mount point.
using TFolderCheck = std::function<bool(const std::string& path)>;

// The user mounts of mountsText, with their volume labels from the links in
// labelFolder (udev's /dev/disk/by-label, "\x20" and the like decoded).
// Mount points that isFolder says are no folders (a file bound into a
// container) are left out, but a mount that may block is never looked at:
// a network file system whose server is gone, a FUSE file system whose
// daemon hangs, an automounter's place; it is listed from the text alone.
std::vector<TMount> ListedMounts(const std::string& mountsText, const TFolderCheck& isFolder,
                                 const std::string& labelFolder);

// This machine's user mounts now: ListedMounts of /proc/self/mounts.
std::vector<TMount> MachineMounts();

} // namespace kmfm::platform
