# SPDX-License-Identifier: MIT
# What the scripts that run the real program without a desktop share: the program, a scratch
# home for its files, stopping what they started, and knowing when it listens for the end of the
# session. Source it after shell.sh.
: "${LINTREL_BUILD:?set LINTREL_BUILD to the build folder}"
program="$LINTREL_BUILD/src/entry/lintrel"
[ -x "$program" ] || fail "no program at $program"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lintrel-program.XXXXXX")
started=()
_stop_started() {
  stop_pids "${started[@]}"
  rm -rf "$scratch"
}
trap _stop_started EXIT

export XDG_CONFIG_DIRS="$scratch/xdg"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_DATA_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_CONFIG_DIRS/autostart" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE SESSION_MANAGER

# True once the process is the program and catches SIGTERM: its toolkit has started and the end
# of the session reaches its handlers. Until its exec the process is still the shell that
# started it, which may catch SIGTERM too (a busy machine makes that moment long).
catches_term() {
  local mask
  [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$(readlink -f "$program")" ] || return 1
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((0x$mask >> 14) & 1))
}
