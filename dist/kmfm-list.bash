# bash completion for kmfm-list                             -*- shell-script -*-
# Options, the captions a filter option takes (comma-separated lists, one
# caption at a time), folders for the listing and files for --info.

_kmfm_list_captions()
{
    case $1 in
        --wing) printf '%s\n' Solo 2 3 4 ;;
        --type) printf '%s\n' Nothing Escort CAP Intercept GAI CAS 'Fighter Sweep' 'Ground Attack' \
            Antiradar 'Pinpoint Strike' 'Antiship Strike' 'Runway Attack' Observation ;;
        --side) printf '%s\n' Russia Ukraine Turkey USA Unknown ;;
        --time) printf '%s\n' Day Night Dawn Dusk ;;
        --class) printf '%s\n' 'Not Classified' Training Pilot 'Squadron Leader' General ;;
    esac
}

# Completes the last caption of a comma-separated list; the captions already
# given stay in front of it. Blanks in a caption are escaped unless the player
# opened a quote, inside which they need nothing.
_kmfm_list_complete_list()
{
    local option=$1 word=$2 quoted=0
    if [[ $word == [\"\']* ]]; then
        quoted=1
        word=${word:1}
    fi
    # "Squadron\ L" as typed is "Squadron L".
    word=${word//\\ / }
    local head="" last=$word
    if [[ $word == *,* ]]; then
        head=${word%,*},
        last=${word##*,}
    fi
    local caption reply
    COMPREPLY=()
    while IFS= read -r caption; do
        [[ $caption == "$last"* ]] || continue
        reply=$head$caption
        ((quoted)) || reply=${reply// /\\ }
        COMPREPLY+=("$reply")
    done < <(_kmfm_list_captions "$option")
    # More captions may follow: no space after the word.
    compopt -o nospace 2>/dev/null
}

_kmfm_list()
{
    local cur prev words cword split
    # -s: "--side=Ru" comes as prev "--side", cur "Ru".
    _init_completion -s || return

    local filters='--wing --type --side --time --class'
    local i info=0 route=0 ended=0
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --) ended=1 ;;
            --info) ((ended)) || info=1 ;;
            --route) ((ended)) || route=1 ;;
        esac
    done

    if ((!ended)); then
        case $prev in
            --wing | --type | --side | --time | --class)
                ((info || route)) || _kmfm_list_complete_list "$prev" "$cur"
                return
                ;;
        esac
        if [[ $cur == -* ]]; then
            if ((info)); then
                COMPREPLY=($(compgen -W '--json --' -- "$cur"))
            elif ((route)); then
                COMPREPLY=($(compgen -W '--json --svg --' -- "$cur"))
            else
                COMPREPLY=($(compgen -W "--video --json $filters --info --route --help --" -- "$cur"))
            fi
            return
        fi
    fi

    if ((info || route)); then
        _filedir '@(mis|trk|MIS|TRK)'
    else
        _filedir -d
    fi
} &&
    complete -F _kmfm_list kmfm-list

# ex: filetype=sh
