#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Shared helpers of the Linux end-to-end tests: a private X desktop (Xvfb, openbox, trayer) and
# small readers of what a real user would see on it. Source it, then call desktop_start.
#
# Everything a test starts is stopped again by its process id when the script ends, and every
# file the program writes lands in a scratch home under the build folder.

set -euo pipefail

: "${LINTREL_BUILD:?set LINTREL_BUILD to the build folder}"
: "${LINTREL_SOURCE:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)}"
LINTREL="$LINTREL_BUILD/src/entry/lintrel"
LINTREL_CLI="$LINTREL_BUILD/src/cli/lintrel-cli"
SHOTS="$LINTREL_BUILD/e2e-shots"
source "$LINTREL_SOURCE/tests/e2e/shell.sh"

_started_pids=()

# Stops what this script started, newest first, each by its own process id.
_stop_started() {
  stop_pids "${_started_pids[@]}"
  [ -n "${E2E_HOME:-}" ] && rm -rf "$E2E_HOME"
}
trap _stop_started EXIT

track_pid() { _started_pids+=("$1"); }

# A fresh desktop: Xvfb on a free display at 96 dots per inch (or --dpi N, which the X resources
# tell the toolkit too; E2E_SCREEN its size, 1280x1024 unless set), openbox, and (unless
# --no-tray) trayer as the tray at the bottom edge. Sets DISPLAY, and HOME / XDG_* to a scratch
# folder.
desktop_start() {
  local tray=1 dpi=96
  while [ $# -gt 0 ]; do
    case $1 in
      --no-tray) tray=0 ;;
      --dpi) dpi=$2 && shift ;;
      *) fail "desktop_start: no option $1" ;;
    esac
    shift
  done
  mkdir -p "$LINTREL_BUILD/e2e-tmp" "$SHOTS"
  E2E_HOME=$(mktemp -d "$LINTREL_BUILD/e2e-tmp/home.XXXXXX")
  export HOME="$E2E_HOME"
  export XDG_CONFIG_HOME="$E2E_HOME/config"
  export XDG_DATA_HOME="$E2E_HOME/data"
  export XDG_RUNTIME_DIR="$E2E_HOME/run"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # The tray must be the X one that trayer hosts, and the session must look like plain X11.
  unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM SESSION_MANAGER
  export QT_QPA_PLATFORMTHEME=""

  local fifo="$E2E_HOME/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024}x24" -dpi "$dpi" -nolisten tcp -noreset 3>"$fifo" \
    >"$E2E_HOME/xvfb.log" 2>&1 &
  XVFB_PID=$!
  track_pid "$XVFB_PID"
  local number
  read -r -t 20 number <"$fifo" || fail "Xvfb did not start"
  export DISPLAY=":$number"
  # As a desktop's settings tell it to the toolkits: the X resources on the root window.
  [ "$dpi" = 96 ] || xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER \
    "Xft.dpi:	$dpi" || fail "the X resources took no DPI"

  openbox --sm-disable >"$E2E_HOME/openbox.log" 2>&1 &
  track_pid $!
  wait_until 20 wm_running || fail "openbox did not start"

  _accessibility_start

  [ "$tray" = 0 ] || tray_start
  note "desktop on $DISPLAY"
}

tray_start() {
  trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true \
    --SetPartialStrut true >"$E2E_HOME/trayer.log" 2>&1 &
  TRAYER_PID=$!
  track_pid "$TRAYER_PID"
  wait_until 20 tray_owner || fail "trayer did not take the tray"
}

# A session bus with the accessibility bus on it, so that the tests read the program's windows
# as a screen reader does (read_window.py).
_accessibility_start() {
  dbus-daemon --session --fork --print-address=3 --print-pid=4 \
    3>"$E2E_HOME/bus.address" 4>"$E2E_HOME/bus.pid" || fail "no session bus"
  track_pid "$(cat "$E2E_HOME/bus.pid")"
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(cat "$E2E_HOME/bus.address")
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_HOME/at-spi.log" 2>&1 &
  track_pid $!
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# True once a window manager runs on the display.
wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep 'window id' >/dev/null
}

# A Wayland session as its user runs one: every program of it runs as "nobody" (compositors
# refuse root), E2E_HOME (under /tmp, which that user may reach) is its runtime folder, home and
# logs, with a session bus of its own and USER_LINTREL the program. SESSION_ENV holds the
# variables of the desktop that every program of the session gets.
user_session_start() {
  E2E_HOME=$(mktemp -d /tmp/lintrel-session.XXXXXX)
  chown nobody:nogroup "$E2E_HOME"
  chmod 700 "$E2E_HOME"
  mkdir -p "$SHOTS"
  as_user dbus-daemon --session --fork --print-address=1 --print-pid=2 \
    >"$E2E_HOME/bus.address" 2>"$E2E_HOME/bus.pid" || fail "no session bus"
  track_pid "$(cat "$E2E_HOME/bus.pid")"
  SESSION_BUS=$(cat "$E2E_HOME/bus.address")
  # A copy the user may run wherever the build lies (a clone in root's home, say).
  install -m 755 "$LINTREL" "$E2E_HOME/lintrel"
  USER_LINTREL="$E2E_HOME/lintrel"
}

# Runs a program of the session. In a subshell, such as "(as_user ...) &", the program takes the
# subshell's place, so that $! is its own id.
as_user() {
  local run=()
  [ "$BASH_SUBSHELL" -gt 0 ] && run=(exec)
  "${run[@]}" setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin \
    HOME="$E2E_HOME" XDG_RUNTIME_DIR="$E2E_HOME" XDG_CONFIG_HOME="$E2E_HOME/config" \
    XDG_SESSION_TYPE=wayland "${SESSION_ENV[@]}" \
    ${SESSION_BUS:+DBUS_SESSION_BUS_ADDRESS="$SESSION_BUS"} "$@"
}

# The user's own choice of native Wayland: the program starts as the session's user, and the
# compositor's rules for keeping it on top and at its place are said on standard error.
start_native_and_wait_for_notice() {
  (as_user env QT_QPA_PLATFORM=wayland "$USER_LINTREL" >"$E2E_HOME/lintrel.log" 2>&1) &
  LINTREL_PID=$!
  track_pid "$LINTREL_PID"
  told() { grep -F 'for_window [app_id="io.github.lintrel.Lintrel"]' "$E2E_HOME/lintrel.log"; }
  wait_until 20 told || fail "native Wayland said nothing: $(cat "$E2E_HOME/lintrel.log")"
}

# Writes standard input to a file of the session's home, as its user.
in_home() { as_user sh -c "cat >'$E2E_HOME/$1'"; }

# The settings file of a session's user, with the place at left, top (twips) and, if given, the
# translucency (True or False; False unless given).
user_settings() {
  as_user mkdir -p "$E2E_HOME/config/Lintrel"
  printf '[General]\nBWTop=%s\nBWLeft=%s\nConnectionIndex=0\nTransparent=%s\n' "$2" "$1" \
    "${3:-False}" | in_home config/Lintrel/Lintrel.ini
}

# Starts the program in the background; its process id in LINTREL_PID.
lintrel_start() {
  "$LINTREL" "$@" >>"$E2E_HOME/lintrel.log" 2>&1 &
  LINTREL_PID=$!
  track_pid "$LINTREL_PID"
}

# The program's windows as a screen reader reads them: "depth<TAB>role<TAB>name<TAB>states" lines.
read_window() {
  /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/read_window.py" "${1:-$LINTREL_PID}"
}

# The text of the first label whose text begins with the given words.
label_text() {
  read_window | awk -F '\t' -v prefix="$1" \
    '!found && $2 == "label" && index($3, prefix) == 1 { print $3; found = 1 } END { exit !found }'
}

# The entries of the drop-down list, one a line, in their order.
list_entries() {
  read_window | awk -F '\t' '$2 == "list item" { print $3 }'
}

# The entry the drop-down list shows.
selected() { read_window | awk -F '\t' '$2 == "combo box" { print $3 }'; }

# Chooses entry $1 of the monitor window's list with the keyboard, as a user would.
choose_entry() {
  local wanted
  wanted=$(list_entries | sed -n "$(($1 + 1))p")
  xdotool mousemove --window "$MONITOR" 100 11 click 1
  sleep 0.5
  xdotool key Home
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  wait_until 5 output_is "$wanted" selected || fail "the list shows $(selected), not $wanted"
}

# The monitor window's X window id, once it is mapped.
monitor_window() {
  xdotool search --onlyvisible --name '^Quen Lintrel$' 2>/dev/null | first_lines 1
}

wait_for_monitor() {
  wait_until "${1:-20}" has_output monitor_window || fail "no monitor window appeared"
  MONITOR=$(monitor_window)
}

# The place and size of a client window on the screen: "left top width height".
client_geometry() {
  local info
  info=$(xwininfo -id "$1") || return 1
  echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")" \
    "$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
    "$(sed -n 's/.*Width: *//p' <<<"$info")" "$(sed -n 's/.*Height: *//p' <<<"$info")"
}

# The outer frame that the window manager drew around a client window: "left top width height".
frame_geometry() {
  local x y w h l r t b extents
  read -r x y w h <<<"$(client_geometry "$1")"
  extents=$(window_property "$1" _NET_FRAME_EXTENTS | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# A property of a window as xprop prints it after "= ". (A grep of it reads to the end: with
# pipefail, a grep -q that stops early would fail the pipe.)
window_property() {
  xprop -id "$1" "$2" | sed -n 's/.*= //p'
}

# The sizes of the icons a window carries for the window manager, "16 32 ..." (Qt's X11 backend
# leaves out those above 128 pixels).
icon_sizes() {
  xprop -id "$1" _NET_WM_ICON | sed -n 's/^.*Icon (\([0-9]*\) x [0-9]*).*/\1/p' | tr '\n' ' ' |
    sed 's/ $//'
}
WINDOW_ICON_SIZES="16 32 48 64 128"

# The managed windows from bottom to top, as decimal ids (as xdotool prints them).
stacking_order() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ','); do
    printf '%d\n' "$id"
  done
}

# True when the first window stands above the second.
stacked_above() {
  local order upper lower
  order=$(stacking_order)
  upper=$(grep -n -x "$1" <<<"$order" | cut -d: -f1)
  lower=$(grep -n -x "$2" <<<"$order" | cut -d: -f1)
  [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ]
}

# The window that has the input, as a decimal id; 0 for none.
active_window() {
  printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p' | cut -d, -f1)"
}

# Another program's window, mapped and with the input; its id in OTHER.
other_window_start() {
  xmessage -geometry 300x200+20+20 "Another program" >/dev/null 2>&1 &
  track_pid $!
  wait_until 30 has_output _other_window || fail "the other program's window did not appear"
  OTHER=$(_other_window)
  xdotool windowactivate --sync "$OTHER"
}
_other_window() { xdotool search --onlyvisible --class xmessage | first_lines 1; }

# The window that owns the tray (the _NET_SYSTEM_TRAY_S0 selection), or failure when none does.
tray_owner() {
  python3 - <<'PYTHON'
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
display = x11.XOpenDisplay(None)
if not display:
    sys.exit(2)
owner = x11.XGetSelectionOwner(display, x11.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", 0))
print(hex(owner))
sys.exit(0 if owner else 1)
PYTHON
}

# The icons that trayer holds: the client window inside each of its sockets, one id a line.
tray_icons() {
  local panel socket
  panel=$(xdotool search --name '^panel$' 2>/dev/null | first_lines 1)
  [ -n "$panel" ] || return 0
  for socket in $(_children "$panel"); do
    _children "$socket"
  done
}

_children() {
  xwininfo -children -id "$1" 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'
}

# Clicks a mouse button at the middle of a window.
click_window() {
  local id=$1 button=${2:-1} x y w h
  read -r x y w h <<<"$(client_geometry "$id")"
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click "$button"
}

# Saves a picture of a window with its frame (a window without one, such as a menu, as it is).
screenshot() {
  local id=$1 name=$2 place
  place=$(frame_geometry "$id" 2>/dev/null) || place=$(client_geometry "$id")
  # shellcheck disable=SC2086
  /usr/bin/python3 "$LINTREL_SOURCE/tests/e2e/linux/screen_shot.py" $place |
    convert ppm:- "$SHOTS/$name.png" || note "could not save $SHOTS/$name.png"
}

# Where the settings file of the program lies under the scratch home.
settings_file() { echo "$XDG_CONFIG_HOME/Lintrel/Lintrel.ini"; }

# One key of the settings file's General section.
setting() {
  sed -n "/^\[General\]/,/^\[/s/^$1=//p" "$(settings_file)" | tr -d '\r'
}

# True once the settings file holds the frame's place (left and top in pixels) as twips.
saved_place_is() {
  [ -e "$(settings_file)" ] && [ "$(setting BWLeft) $(setting BWTop)" = "$(($1 * 15)) $(($2 * 15))" ]
}

# Presses a button of openbox's title bar, close or minimise, where its default theme draws it.
title_button() {
  local id=$1 button=$2 left top width height offset
  read -r left top width height <<<"$(frame_geometry "$id")"
  case $button in
    close) offset=11 ;;
    minimise) offset=43 ;;
    *) fail "no title button $button" ;;
  esac
  xdotool mousemove --sync $((left + width - offset)) $((top + 10)) click 1
}

# Drags a window by its title bar so that its frame moves by dx, dy pixels.
drag_window() {
  local id=$1 dx=$2 dy=$3 left top width height
  read -r left top width height <<<"$(frame_geometry "$id")"
  xdotool mousemove --sync $((left + 60)) $((top + 10)) mousedown 1 sleep 0.2 \
    mousemove --sync $((left + 60 + dx / 2)) $((top + 10 + dy / 2)) sleep 0.1 \
    mousemove --sync $((left + 60 + dx)) $((top + 10 + dy)) sleep 0.2 mouseup 1
}
