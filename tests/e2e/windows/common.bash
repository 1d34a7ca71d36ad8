# SPDX-License-Identifier: MIT
# Shared steps of the Windows end-to-end tests that use a desktop; each such test sources this
# file.
#
# A test gets a private X display (Xvfb on a free display number, openbox as the window manager,
# trayer as the notification area that Wine docks its tray icons into), its own copy of
# Lintrel.exe in a scratch folder (so that the settings file it writes is its own), and the Win32
# driver program to look at the windows. Everything it starts is stopped again by process id.

source "$(dirname "${BASH_SOURCE[0]}")/wine.bash"

CLI="$LINTREL_BUILD/src/cli/lintrel-cli.exe"
DRIVER="$LINTREL_BUILD/tests/e2e/lintrel_driver.exe"
SHOTS="$LINTREL_BUILD/e2e-shots"
MONITOR="Quen Lintrel"     # the monitor window's caption
QUESTION="Lintrel"         # the exit question's caption
INFO="Quen Lintrel Lintrel Interface Info" # the information window's caption

[ -f "$DRIVER" ] || fail "$DRIVER is not built"

SCRATCH=$(mktemp -d "$LINTREL_BUILD/e2e-windows.XXXXXX")
APP_DIR="$SCRATCH/Quen Lintrel"
SETTINGS="$APP_DIR/Lintrel.ini"
mkdir -p "$APP_DIR" "$SHOTS"
cp "$PROGRAM" "$APP_DIR/Lintrel.exe"

_started=() # programs, stopped first
_desktop=() # Xvfb, the window manager and the tray, stopped once Wine has let go of the display

track() { _started+=("$1"); }

_stop_started() {
  stop_pids "${_started[@]}"
  # The prefix's own server (and Wine's explorer with it) ends by itself once the last program
  # has gone; waiting for it keeps the next test from meeting a session of this display.
  timeout 30 wineserver -w 2>/dev/null || true
  stop_pids "${_desktop[@]}"
  rm -rf "$SCRATCH"
}
trap _stop_started EXIT

driver() { "$WINE_RUN" "$DRIVER" "$@"; }

# One value of `driver info`, e.g. info_of "$MONITOR" visible.
info_of() {
  driver info "$1" | sed -n "s/^$2=//p"
}

# Makes the window with this caption the foreground window, as a user's click on it would: the
# system's call first, then the window manager's activation should the first not take.
bring_to_front() {
  driver activate "$1" >/dev/null 2>&1 || true
  driver wait "$1" 3 foreground >/dev/null 2>&1 && return 0
  xdotool search --name "^$1\$" windowactivate --sync >/dev/null 2>&1 || true
  driver wait "$1" 5 foreground >/dev/null || fail "\"$1\" does not come to the front"
}

# A fresh desktop: Xvfb (E2E_SCREEN its size, 1024x768 unless set), openbox and trayer.
desktop_start() {
  # A session left by an earlier test belongs to another display.
  timeout 60 wineserver -w 2>/dev/null || true
  local number="$SCRATCH/display"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp -noreset 3>"$number" \
    >"$SCRATCH/xvfb.log" 2>&1 &
  _desktop+=($!)
  wait_until 30 test -s "$number" || fail "Xvfb did not start: $(cat "$SCRATCH/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$number")"
  openbox --sm-disable >/dev/null 2>&1 &
  _desktop+=($!)
  wait_until 30 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
  trayer --edge bottom --align right --widthtype pixel --width 200 --heighttype pixel \
    --height 32 >"$SCRATCH/trayer.log" 2>&1 &
  _desktop+=($!)
  wait_until 30 xdotool search --name '^panel$' ||
    fail "trayer did not start: $(cat "$SCRATCH/trayer.log")"
}

# Starts the scratch copy of the program and waits for its window. LINTREL_PID is its process.
lintrel_start() {
  (cd "$APP_DIR" && exec "$WINE_RUN" "$APP_DIR/Lintrel.exe") >>"$SCRATCH/lintrel.log" 2>&1 &
  LINTREL_PID=$!
  track "$LINTREL_PID"
  driver wait "$MONITOR" 60 visible >/dev/null || fail "the monitor window did not appear"
}

lintrel_running() { kill -0 "$LINTREL_PID" 2>/dev/null; }
lintrel_ended() { ! lintrel_running; }

# The X windows of the tray icons docked in trayer (Wine's tray icons belong to explorer.exe).
tray_icons() {
  local panel
  panel=$(xdotool search --name '^panel$' | first_lines 1)
  xwininfo -tree -id "$panel" | awk '/"explorer.exe"/ {print $1}'
}

tray_has_icon() { [ -n "$(tray_icons)" ]; }
tray_is_empty() { [ -z "$(tray_icons)" ]; }

# The middle of the tray icon on the screen: "x y".
_tray_icon_middle() {
  local icon
  icon=$(tray_icons | first_lines 1)
  [ -n "$icon" ] || fail "no icon in the tray"
  xwininfo -id "$icon" | awk '
    /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x + int(w / 2), y + int(h / 2)}'
}

# Clicks the tray icon as a user does: tray_click 1 (left), tray_click 3 (right),
# tray_click --repeat 2 1 (a double click).
tray_click() {
  local x y
  read -r x y < <(_tray_icon_middle)
  xdotool mousemove "$x" "$y" click "$@"
}

# Rests the pointer on the tray icon, coming from beside it, so that its tip shows anew.
tray_hover() {
  local x y
  read -r x y < <(_tray_icon_middle)
  xdotool mousemove 10 10 sleep 0.2 mousemove "$x" "$y" sleep 0.1 mousemove $((x + 1)) $((y + 1))
}

# Clicks the tray icon while the window is shown, where the click must change nothing. Wine's
# explorer hands the click on to the program without waiting for it, so the test gives it time to
# arrive (the driver looks for a menu for 5 s) before looking at the window: a late click could
# otherwise land on the next step (a minimised window it would restore).
tray_click_ignored() {
  tray_click "$@"
  if driver menu >/dev/null 2>&1; then fail "a click on the icon opened a menu over the window"; fi
  [ "$(info_of "$MONITOR" visible)" = 1 ] || fail "a click on the icon hid the shown window"
  [ "$(info_of "$MONITOR" iconic)" = 0 ] || fail "a click on the icon minimised the shown window"
}

# Clicks the first, the second or the last entry of the open pop-up menu. The tray menu's
# second, of three entries and a separator, is found from Wine's 3-pixel border and 9-pixel
# separator: each entry is a third of the height they leave.
menu_click() {
  local left top right bottom y
  read -r left top right bottom < <(driver menu) || fail "no pop-up menu opened"
  case $1 in
    first) y=$((top + 8)) ;;
    second) y=$((top + 3 + (bottom - top - 15) / 2)) ;;
    last) y=$((bottom - 8)) ;;
  esac
  xdotool mousemove $((left + 20)) "$y" click 1
}

# The text of the monitor window's label that begins with the given words.
label_text() {
  driver children "$MONITOR" | awk -F '\t' -v start="$1" 'index($4, start) == 1 {print $4; exit}'
}

labels_filled() { [ -n "$(label_text 'Received:')" ]; }

# The whole number in a label's text ("Received: 1,234 KB" -> 1234).
label_number() {
  label_text "$1" | tr -cd '0-9'
}

# A picture of the monitor window, frame included, into the build's e2e-shots folder.
screenshot() {
  local window
  window=$(xdotool search --name "^$MONITOR\$" | first_lines 1)
  import -frame -window "$window" "$SHOTS/$1.png"
}

# Chooses entry N of the monitor window's interface list as a user does: the list dropped down with
# the mouse, the arrow keys to the entry, Return.
choose_entry() {
  local wanted=$1 current key steps
  list_reads() { driver items "$MONITOR" | grep -x "$1" >/dev/null; }
  current=$(driver items "$MONITOR" | sed -n 's/^selected=//p')
  xdotool mousemove --window "$(xdotool search --name "^$MONITOR\$" | first_lines 1)" 100 11 click 1
  wait_until 5 list_reads dropped=1 || fail "the list did not drop down"
  key=Down steps=$((wanted - current))
  ((steps < 0)) && key=Up steps=$((-steps))
  for _ in $(seq "$steps"); do xdotool key "$key"; done
  xdotool key Return
  wait_until 5 list_reads "selected=$wanted" ||
    fail "the list did not take entry $wanted: $(driver items "$MONITOR" | first_lines 2)"
}

# Moves a window as the user's drag would, through the window manager, and waits for it.
move_window() {
  local caption=$1 before
  before=$(info_of "$caption" top)
  xdotool windowmove "$(xdotool search --name "^$caption\$" | first_lines 1)" "$2" "$3"
  moved() { [ "$(info_of "$caption" top)" != "$before" ]; }
  wait_until 5 moved || fail "\"$caption\" did not move to $2,$3"
}

# The screen's rectangle of the window with this caption, frame included: "left top right bottom".
frame_box() {
  local window
  window=$(xdotool search --name "^$1\$" | first_lines 1)
  {
    xwininfo -id "$window"
    xprop -id "$window" _NET_FRAME_EXTENTS
  } | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2}
    /Height:/ {h=$2} /_NET_FRAME_EXTENTS/ {gsub(/,/, ""); l=$3; r=$4; t=$5; b=$6}
    END {print x - l, y - t, x + w + r, y + h + b}'
}

# A picture of a window's client area (the X window that Wine makes for it) into a file.
client_shot() {
  import -window "$(xdotool search --name "^$1\$" | first_lines 1)" "$2"
}

# The skin shows in the client area of the window with this caption wherever no child window
# covers it, one picture pixel on one screen pixel from the corner, as ImageMagick decodes the
# program's picture; the arguments after the caption name the labels without a background of
# their own (skin_through.py). The system's imaging component and ImageMagick's decoder differ
# by up to 23 in a channel of the skin's pixels; the largest of a pixel's three differences is
# about 3 on average, and 8 or more when the picture is off by one pixel. Prints what it measured.
skin_shows() {
  local caption=$1
  shift
  driver children "$caption" >"$SCRATCH/skin-children"
  client_shot "$caption" "$SCRATCH/skin-shot.png"
  python3 "$LINTREL_SOURCE/tests/e2e/windows/skin_through.py" "$LINTREL_SOURCE/assets/skin.jpg" \
    "$SCRATCH/skin-shot.png" "$SCRATCH/skin-children" 32 6 "$@"
}

# A key's value in the settings file ("" when the file or the key is missing).
setting() {
  [ -f "$SETTINGS" ] || return 0
  tr -d '\r' <"$SETTINGS" | sed -n "s/^$1=//p"
}
