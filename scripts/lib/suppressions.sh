# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
# Sanitizer suppression files where every user can read them: sourced, not run.
#
#   source "$root/scripts/lib/suppressions.sh"
#   dir="$(readable_suppressions "$root/tests/tsan.supp" ...)"   # the copies' folder
#
# Some tests run a child as an ordinary user, which inherits TSAN_OPTIONS and
# LSAN_OPTIONS; a sanitizer that cannot read its suppressions stops the child.
# The checkout may lie where only its owner can enter (root's home, mode 700),
# so the files are copied into a fresh folder under /tmp that every user may
# read. The caller removes the folder.
readable_suppressions() { # file...
  local dir
  dir="$(mktemp -d /tmp/kmfm-suppressions.XXXXXX)"
  chmod 755 "$dir"
  install -m 644 "$@" "$dir/"
  echo "$dir"
}
