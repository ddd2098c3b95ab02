# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
# Sourced by scripts/arm64-cross and scripts/arm64-chroot.
# register_arm64_binfmt: makes the kernel run arm64 programs through
# qemu-aarch64-static, so that an emulated program can start another one (and
# a chroot can run at all). In a container binfmt_misc is often not mounted;
# the F flag makes the kernel open the emulator once, at registration, so it
# works inside a chroot without being copied there. Returns non-zero, saying
# why, when it cannot (not root, no binfmt_misc).
register_arm64_binfmt() {
  local binfmt=/proc/sys/fs/binfmt_misc
  if [ -e "$binfmt/qemu-aarch64" ]; then
    grep -q '^enabled' "$binfmt/qemu-aarch64" && return 0
    echo "binfmt: qemu-aarch64 is registered but disabled" >&2
    return 1
  fi
  [ "$(id -u)" -eq 0 ] || { echo "binfmt: registering the emulator needs root" >&2; return 1; }
  if [ ! -e "$binfmt/register" ]; then
    mount -t binfmt_misc binfmt_misc "$binfmt" || { echo "binfmt: cannot mount binfmt_misc on $binfmt" >&2; return 1; }
  fi
  local magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
  local mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf ':qemu-aarch64:M::%s:%s:/usr/bin/qemu-aarch64-static:F\n' "$magic" "$mask" >"$binfmt/register" ||
    { echo "binfmt: cannot register qemu-aarch64-static" >&2; return 1; }
}
