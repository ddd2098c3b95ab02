# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
# Cross-building for 64-bit ARM Linux on a Debian machine with
# crossbuild-essential-arm64 and the arm64 -dev packages (multiarch):
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DKMFM_QT=OFF
# ctest runs the tests through the processor emulator, with the arm64
# libraries' root as the emulator's root. What the build runs itself (the
# sample writer, kmfm-list for the manual page and the completions) comes from
# a build for this machine (cmake/HostTools.cmake).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The arm64 libraries sit beside this machine's (/usr/lib/aarch64-linux-gnu):
# programs come from this machine, libraries and headers from the arm64 ones.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

find_program(KMFM_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(KMFM_ARM64_ROOT "/" CACHE PATH "The root the emulator finds the arm64 loader and libraries under")
set(CMAKE_CROSSCOMPILING_EMULATOR ${KMFM_QEMU_AARCH64} -L ${KMFM_ARM64_ROOT})
