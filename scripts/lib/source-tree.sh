# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
# The source tree as a package build gets it: sourced, not run.
#
#   export_tree ROOT DEST    # ROOT's files (tracked, or new and not ignored) copied into DEST
#
# What git would commit, edits not yet committed included, and nothing of
# the build folders or other ignored files.
export_tree() { # root dest
  mkdir -p "$2"
  (cd "$1" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -x -C "$2"
}
