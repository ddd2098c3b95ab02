# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
# The programs the build runs to make what it installs: the sample writer
# (samples/) and kmfm-list (its manual page and the completions). A native
# build runs its own; a cross build runs a build of the same sources for this
# machine, made in <build>/host-tools, since what it builds for the target
# may not run here.
#   KMFM_HOST_MAKE_SAMPLES, KMFM_HOST_LIST: the programs to run
#   KMFM_HOST_TOOLS_DEPENDS: what a command that runs them depends on
if(NOT CMAKE_CROSSCOMPILING)
  set(KMFM_HOST_MAKE_SAMPLES $<TARGET_FILE:kmfm-make-samples>)
  set(KMFM_HOST_LIST $<TARGET_FILE:kmfm-list>)
  set(KMFM_HOST_TOOLS_DEPENDS kmfm-make-samples kmfm-list)
  return()
endif()

include(ExternalProject)
set(KMFM_HOST_CXX "c++" CACHE STRING "The compiler for the programs the build runs on this machine")
set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
set(KMFM_HOST_MAKE_SAMPLES ${host_dir}/tools/kmfm-make-samples)
set(KMFM_HOST_LIST ${host_dir}/bin/kmfm-list)
set(host_args -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${KMFM_HOST_CXX} -DKMFM_QT=OFF -DKMFM_TESTS=OFF
  -DKMFM_BENCH=OFF -DKMFM_HARDEN=OFF)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND host_args -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(kmfm_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  # The toolchain file stays out: this build is for this machine.
  CMAKE_ARGS ${host_args}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target kmfm-make-samples kmfm-list
  BUILD_BYPRODUCTS ${KMFM_HOST_MAKE_SAMPLES} ${KMFM_HOST_LIST}
  INSTALL_COMMAND ""
  # Its sources are this tree's: ask its own build whether anything changed.
  BUILD_ALWAYS ON
)
set(KMFM_HOST_TOOLS_DEPENDS kmfm_host_tools ${KMFM_HOST_MAKE_SAMPLES} ${KMFM_HOST_LIST})
