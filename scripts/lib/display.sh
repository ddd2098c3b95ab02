# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
# Shared helpers of the real-display checks (scripts/xvfb-*): sourced, not run.
#
#   source "$(dirname "$0")/lib/display.sh"
#   display_init NAME            # work folder, a HOME of its own, one EXIT
#                                # trap, note/fail/bad
#   need_tools Xvfb xdotool ...  # exit 2 naming the first missing tool
#   need_program BIN-FOLDER      # exit 2 without BIN-FOLDER/kmfm
#   display_start [WxH]          # a fresh Xvfb; DISPLAY, QT_QPA_PLATFORM=xcb
#   private_copy BIN-FOLDER DEST # the program folder, without its settings
#   start_process VAR CMD...     # CMD in the background; its pid in VAR
#   stop_process PID             # ends one process that start_process began
#   fill_field TITLE TEXT [BUTTON] # the focused field of window TITLE holds
#                                # TEXT (over AT-SPI; no keys typed), then
#                                # BUTTON is pressed; or fail
#
# Every X server starts with -displayfd: the server picks a free display
# number itself, so checks started at the same moment never share one and
# never mistake another program's server for their own.
#
# Processes are ended by their ids, last started first, when the script ends
# however it ends; then the work folder goes. A script adds its own clean-up
# with on_exit 'command' (run before the processes are ended).

# ---- set-up and reporting ----------------------------------------------------

display_init() { # name
  me="$1"
  work="$(mktemp -d)"
  display_pids=()
  display_exit_hooks=()
  trap display_cleanup EXIT
  # Whatever the program, its dialogs or the tools remember (Qt's file-dialog
  # history, a window manager's state) goes into a home of the check's own,
  # never into the real user's.
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
}

display_cleanup() {
  local i hook
  for hook in "${display_exit_hooks[@]}"; do eval "$hook" || true; done
  for ((i = ${#display_pids[@]} - 1; i >= 0; i--)); do
    kill "${display_pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#display_pids[@]} - 1; i >= 0; i--)); do
    wait "${display_pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}

on_exit() { display_exit_hooks+=("$1"); }

note() { echo "$me${note_tag:+ [$note_tag]}: $*"; }
# A failed step: the script stops. fail_hook (a function name, optional) may
# show logs first.
fail() {
  echo "$me${note_tag:+ [$note_tag]}: FAIL: $*" >&2
  [ -n "${fail_hook:-}" ] && "$fail_hook"
  exit 1
}
# A failed check: counted in failures, the run goes on.
failures=0
bad() { echo "$me${note_tag:+ [$note_tag]}: FAIL: $*" >&2; failures=$((failures + 1)); }

need_tools() { # tool...
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$me: $tool is missing (scripts/install-deps)" >&2; exit 2; }
  done
}

need_program() { # bin-folder
  [ -x "$1/kmfm" ] || { echo "$me: no program at $1/kmfm" >&2; exit 2; }
}

# ---- processes -----------------------------------------------------------------

start_process() { # variable command...
  local var="$1"
  shift
  "$@" &
  display_pids+=("$!")
  printf -v "$var" '%s' "$!"
}

# Ends one process and waits for it; forgets its id.
stop_process() { # pid
  local pid="$1" i
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for i in "${!display_pids[@]}"; do
    [ "${display_pids[i]}" = "$pid" ] && unset 'display_pids[i]'
  done
  display_pids=("${display_pids[@]}")
}

# Waits up to a tenth of a second per try for a process to end by itself.
wait_gone() { # pid [tries]
  local _
  for _ in $(seq "${2:-50}"); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# ---- the display -------------------------------------------------------------------

screen_w=1024
screen_h=768

# Starts Xvfb on a display of its own choosing and points DISPLAY at it; the
# server's pid is in xvfb_pid. The program must show itself there even when
# the caller (like the test suite) chose the offscreen platform.
# -noreset: an X server resets itself when its last client leaves, and a
# client that connects during the reset is turned away ("could not connect to
# display"). Here the last client is often the probe below or an xdotool call
# between two runs of the program, so without it the program's start failed
# now and then, more often on a loaded machine.
display_start() { # [WIDTHxHEIGHT]
  local size="${1:-${screen_w}x${screen_h}}" n=$((${display_count:-0} + 1)) numfile log _
  display_count=$n
  screen_w="${size%x*}"
  screen_h="${size#*x}"
  numfile="$work/display-$n"
  log="$work/xvfb-$n.log"
  start_process xvfb_pid sh -c 'exec Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$2" >"$3" 2>&1' \
    sh "$size" "$numfile" "$log"
  for _ in $(seq 100); do [ -s "$numfile" ] && break; sleep 0.05; done
  [ -s "$numfile" ] || fail "Xvfb did not start: $(cat "$log")"
  export DISPLAY=":$(head -1 "$numfile")"
  export QT_QPA_PLATFORM=xcb
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
  # A key that xdotool holds down for long on a loaded machine would repeat
  # ("a run of 22 o's"): typed keys never repeat here.
  xset r off 2>/dev/null || true
}

# A private copy of the program folder: its settings file is ours to lose.
private_copy() { # bin-folder destination
  mkdir -p "$2"
  cp -a "$1/." "$2/"
  rm -f "$2/kmfm.ini"
}

# ---- windows -----------------------------------------------------------------------

# Window id (decimal) of the visible window with exactly this caption (an
# extended regular expression: escape its dots).
find_window() { # caption [tries of 0.1 s]
  local id="" _
  for _ in $(seq "${2:-100}"); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# No visible window has this caption (after a short wait).
gone() { # caption
  local _
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# "X Y WIDTH HEIGHT" of a window's client area on the screen.
geometry_of() { # id
  xdotool getwindowgeometry --shell "$1" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

# The pause after the click: the argument, else $click_pause, else 0.4 s.
click_at() { # window x y (client pixels) [pause]
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep "${4:-${click_pause:-0.4}}"
}

# A screenshot of the whole screen into $shots.
shot() { # name
  sleep 0.5
  import -window root "$shots/$1.png"
  note "screenshot $shots/$1.png"
}

# ---- fields ------------------------------------------------------------------------

# Sets the field that has the keyboard in the window with this caption and
# checks what it holds, over AT-SPI (lib/atspi-field.py): for a field that
# completes what is typed, where typed keys may arrive damaged. Needs the
# program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on this session bus.
fill_field() { # caption text [button]
  local holds
  holds="$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi-field.py" "$@" 2>/dev/null)" ||
    fail "the field of \"$1\" holds '$holds', not '$2'"
}
