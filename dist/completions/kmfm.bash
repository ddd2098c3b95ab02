# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
# bash completion for kmfm                                  -*- shell-script -*-
# The options of kmfm --help, then a mission folder or a mission or
# recording file.

_kmfm()
{
    local cur prev words cword
    _init_completion || return
    local i
    for ((i = 1; i < cword; i++)); do
        # One FOLDER or FILE; after "--" even one that starts with a dash.
        [[ ${words[i]} == -- ]] && { _filedir '@(mis|trk|MIS|TRK)'; return; }
        [[ ${words[i]} != -* ]] && return
    done
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--help -h --version --' -- "$cur"))
        return
    fi
    _filedir '@(mis|trk|MIS|TRK)'
} &&
    complete -F _kmfm kmfm

# ex: filetype=sh
