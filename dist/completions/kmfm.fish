# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
# fish completion for kmfm: the options of kmfm --help, then a mission folder
# or a mission or recording file.
complete -c kmfm -s h -l help -d 'Print the usage and exit'
complete -c kmfm -l version -d 'Print the version and exit'
