# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
# Run by cpack on the staged install, before it packs it: every file and
# folder gets the build's source date, so a package does not keep the times
# the files had in the checkout it was built from (rpm keeps older times, and
# clamps only newer ones).
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "cpack: no SOURCE_DATE_EPOCH for the packaged files")
endif()
execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
  COMMAND_ERROR_IS_FATAL ANY)
