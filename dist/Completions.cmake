# Writes the zsh and fish completions of kmfm-list, and the bash, zsh and fish
# completions of kmfm, from the option tables (options/*.tsv) and, for
# kmfm-list's filter options, the captions kmfm-list itself gives. Included by
# Captions.cmake, which has read the captions into `lines` (one entry per
# filter: option without dashes, what its values are, the captions) and sets
# SOURCE and BINARY. Also sets, for kmfm-list's bash completion, the options
# each mode takes (KMFM_BASH_OPTIONS_<MODE>).

# Reads one table into <prefix>_OPTIONS and, per option, <prefix>_<option>_WHERE,
# _ARG and _TEXT (the option's name with dashes made underscores).
function(kmfm_read_options prefix table)
  file(STRINGS ${table} rows REGEX "^[^#]")
  set(options "")
  foreach(row IN LISTS rows)
    string(REPLACE "\t" ";" fields "${row}")
    list(LENGTH fields count)
    if(NOT count EQUAL 4)
      message(FATAL_ERROR "${table}: not four tab-separated fields: ${row}")
    endif()
    list(GET fields 0 option)
    list(GET fields 1 where)
    list(GET fields 2 arg)
    list(GET fields 3 text)
    string(MAKE_C_IDENTIFIER "${option}" id)
    list(APPEND options ${option})
    set(${prefix}_${id}_WHERE "${where}" PARENT_SCOPE)
    set(${prefix}_${id}_ARG "${arg}" PARENT_SCOPE)
    set(${prefix}_${id}_TEXT "${text}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_OPTIONS ${options} PARENT_SCOPE)
endfunction()

# A text in single quotes for the shells ('it'\''s').
function(kmfm_single_quoted out text)
  string(REPLACE "'" "'\\''" text "${text}")
  set(${out} "'${text}'" PARENT_SCOPE)
endfunction()
# A description inside zsh's _arguments brackets: ] and \ escaped, and no quote
# that would end the word.
function(kmfm_zsh_text out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "]" "\\]" text "${text}")
  string(REPLACE "'" "'\\''" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

kmfm_read_options(LIST ${SOURCE}/options/kmfm-list.tsv)
kmfm_read_options(KMFM ${SOURCE}/options/kmfm.tsv)

# ---- kmfm-list ---------------------------------------------------------------
# The filters: option, what its values are, captions.
set(filters "")
foreach(line IN LISTS lines)
  string(REPLACE "\t" ";" fields "${line}")
  list(POP_FRONT fields option values)
  list(APPEND filters ${option})
  set(filter_${option}_values "${values}")
  set(filter_${option}_captions "${fields}")
endforeach()

if(NOT LIST___sort_ARG MATCHES "^words:(.*)$")
  message(FATAL_ERROR "options/kmfm-list.tsv: --sort takes no words")
endif()
set(KMFM_BASH_SORT_ORDERS "${CMAKE_MATCH_1}")

# The options each mode takes, for bash.
foreach(mode listing info route simulators)
  set(words "")
  foreach(option IN LISTS LIST_OPTIONS)
    string(MAKE_C_IDENTIFIER "${option}" id)
    set(where "${LIST_${id}_WHERE}")
    if(mode STREQUAL "listing")
      if(where MATCHES "(^| )listing( |$)" OR where STREQUAL "start" OR where STREQUAL "alone")
        list(APPEND words ${option})
      endif()
      if(option STREQUAL "--sort")
        foreach(filter IN LISTS filters)
          list(APPEND words --${filter})
        endforeach()
      endif()
    elseif(where MATCHES "(^| )${mode}( |$)")
      list(APPEND words ${option})
    endif()
  endforeach()
  list(APPEND words --)
  string(TOUPPER ${mode} MODE)
  string(REPLACE ";" " " KMFM_BASH_OPTIONS_${MODE} "${words}")
endforeach()

# zsh: _arguments with a description per option; a filter's LIST completes
# one caption at a time, comma-separated.
set(zsh "#compdef kmfm-list\n# zsh completion for kmfm-list, written by the build from dist/options/kmfm-list.tsv\n")
string(APPEND zsh "# and kmfm-list --list-captions (dist/Completions.cmake).\n\n")
string(APPEND zsh "local -a specs\nspecs=(\n")
set(starts "")
foreach(option IN LISTS LIST_OPTIONS)
  string(MAKE_C_IDENTIFIER "${option}" id)
  if(LIST_${id}_WHERE STREQUAL "start")
    list(APPEND starts ${option})
  endif()
endforeach()
string(REPLACE ";" " " starts_words "${starts}")
foreach(option IN LISTS LIST_OPTIONS)
  string(MAKE_C_IDENTIFIER "${option}" id)
  kmfm_zsh_text(text "${LIST_${id}_TEXT}")
  set(where "${LIST_${id}_WHERE}")
  set(arg "${LIST_${id}_ARG}")
  if(where STREQUAL "alone")
    set(exclusion "(- *)")
  elseif(where STREQUAL "start")
    set(exclusion "(${starts_words})")
  else()
    set(exclusion "")
  endif()
  set(action "")
  if(arg MATCHES "^words:(.*)$")
    set(action ":${option}:(${CMAKE_MATCH_1})")
  endif()
  string(APPEND zsh "  '${exclusion}${option}[${text}]${action}'\n")
  if(option STREQUAL "--sort")
    foreach(filter IN LISTS filters)
      set(words "")
      foreach(caption IN LISTS filter_${filter}_captions)
        kmfm_single_quoted(q "${caption}")
        string(REPLACE "'" "'\\''" q "${q}")
        string(APPEND words " ${q}")
      endforeach()
      kmfm_zsh_text(text "keep only these ${filter_${filter}_values}")
      string(APPEND zsh "  '--${filter}[${text}]:list:_sequence compadd -${words}'\n")
    endforeach()
  endif()
endforeach()
string(APPEND zsh "  '*:folder or file:_files'\n)\n_arguments -s -S \$specs\n")
file(WRITE ${BINARY}/_kmfm-list "${zsh}")

# fish: one complete line per option; a filter's LIST completes one caption
# at a time after the commas already typed.
set(fish "# fish completion for kmfm-list, written by the build from dist/options/kmfm-list.tsv\n")
string(APPEND fish "# and kmfm-list --list-captions (dist/Completions.cmake).\n")
foreach(filter IN LISTS filters)
  set(words "")
  foreach(caption IN LISTS filter_${filter}_captions)
    kmfm_single_quoted(q "${caption}")
    string(APPEND words " ${q}")
  endforeach()
  string(APPEND fish "function __kmfm_list_${filter}\n    printf '%s\\n'${words}\nend\n")
endforeach()
foreach(option IN LISTS LIST_OPTIONS)
  string(MAKE_C_IDENTIFIER "${option}" id)
  kmfm_single_quoted(text "${LIST_${id}_TEXT}")
  string(REGEX REPLACE "^--" "" long "${option}")
  set(arg "${LIST_${id}_ARG}")
  if(arg MATCHES "^words:(.*)$")
    kmfm_single_quoted(words "${CMAKE_MATCH_1}")
    string(APPEND fish "complete -c kmfm-list -l ${long} -x -a ${words} -d ${text}\n")
  else()
    string(APPEND fish "complete -c kmfm-list -l ${long} -d ${text}\n")
  endif()
  if(option STREQUAL "--sort")
    foreach(filter IN LISTS filters)
      kmfm_single_quoted(text "keep only these ${filter_${filter}_values}")
      string(APPEND fish "complete -c kmfm-list -l ${filter} -x -a '(__fish_complete_list , __kmfm_list_${filter})' -d ${text}\n")
    endforeach()
  endif()
endforeach()
file(WRITE ${BINARY}/kmfm-list.fish "${fish}")

# ---- kmfm ----------------------------------------------------------------------
set(words "")
set(zsh_specs "")
set(fish "# fish completion for kmfm, written by the build from dist/options/kmfm.tsv\n# (dist/Completions.cmake).\n")
foreach(option IN LISTS KMFM_OPTIONS)
  string(MAKE_C_IDENTIFIER "${option}" id)
  list(APPEND words ${option})
  kmfm_zsh_text(text "${KMFM_${id}_TEXT}")
  if(KMFM_${id}_WHERE STREQUAL "alone")
    string(APPEND zsh_specs "  '(- *)${option}[${text}]'\n")
  else()
    string(APPEND zsh_specs "  '${option}[${text}]'\n")
  endif()
  kmfm_single_quoted(text "${KMFM_${id}_TEXT}")
  string(REGEX REPLACE "^--" "" long "${option}")
  string(APPEND fish "complete -c kmfm -l ${long} -d ${text}\n")
endforeach()
list(APPEND words --)
string(REPLACE ";" " " words "${words}")
file(WRITE ${BINARY}/kmfm.bash "# bash completion for kmfm                                  -*- shell-script -*-
# Written by the build from dist/options/kmfm.tsv (dist/Completions.cmake).
# The options, then a mission directory or a mission or recording file.

_kmfm()
{
    local cur prev words cword
    _init_completion || return
    local i
    for ((i = 1; i < cword; i++)); do
        [[ \${words[i]} == -- ]] && { _filedir '@(mis|trk|MIS|TRK)'; return; }
    done
    if [[ \$cur == -* ]]; then
        COMPREPLY=(\$(compgen -W '${words}' -- \"\$cur\"))
        return
    fi
    _filedir '@(mis|trk|MIS|TRK)'
} &&
    complete -F _kmfm kmfm

# ex: filetype=sh
")
file(WRITE ${BINARY}/_kmfm "#compdef kmfm
# zsh completion for kmfm, written by the build from dist/options/kmfm.tsv
# (dist/Completions.cmake).

local -a specs
specs=(
${zsh_specs}  '1:mission directory, mission or recording:_files -g \"*.(mis|trk|MIS|TRK)(-.)\"'
)
_arguments -s -S \$specs
")
# Folders and the two kinds of file only.
string(APPEND fish "function __kmfm_missions
    for f in (commandline -ct)*
        if test -d \$f
            printf '%s/\\n' \$f
        else if string match -qri '\\.(mis|trk)\$' -- \$f
            printf '%s\\n' \$f
        end
    end
end
complete -c kmfm -f -a '(__kmfm_missions)'
")
file(WRITE ${BINARY}/kmfm.fish "${fish}")
