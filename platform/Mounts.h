#pragma once
// The machine's mounted file systems, as far as a user would pick one to look
// for missions on: the root, home, removable and network mounts.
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

// This machine's user mounts now, with their volume labels where udev knows
// them; mount points that are no folders are left out.
std::vector<TMount> MachineMounts();

} // namespace kmfm::platform
