#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Saves through links another user planted, with the real program and two users: root running
# with a user's environment (sudo -E) whose settings file is a link to /etc/passwd or /etc/shadow,
# and a user whose settings folder in a shared folder is another user's link to one of the first
# user's own folders. Nothing is written and the save says why. Root runs this in a private mount
# namespace of its own, with /etc a copy on a tmpfs, so a failure harms no real file.
set -euo pipefail
source "$(dirname "$0")/../../e2e/shell.sh"

if [ "${LINTREL_IN_MOUNT_NAMESPACE:-}" != 1 ]; then
  if [ "$(id -u)" != 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
    echo "SKIP: two users and a private /etc need root"
    exit 77
  fi
  LINTREL_IN_MOUNT_NAMESPACE=1 exec unshare --mount --propagation private "$0"
fi

source "$(dirname "$0")/program_steps.sh"
ann=4242 # two users by number: setpriv needs no account for them
bob=4343
as() { # as UID COMMAND...
  local user=$1
  shift
  setpriv --reuid="$user" --regid="$user" --clear-groups -- "$@"
}

cp -a /etc "$scratch/etc"
mount -t tmpfs -o mode=755 lintrel-etc /etc
cp -a "$scratch/etc/." /etc
cp -a /etc/passwd /etc/shadow "$scratch"
umask 022
chmod 711 "$scratch"

# Runs the program with the environment given, until it has started, then ends it with SIGTERM,
# which saves the settings; what it said goes to $scratch/err.
run_and_save() { # run_and_save [as UID] VARIABLE=VALUE...
  local runner=()
  if [ "$1" = as ]; then
    runner=(setpriv --reuid="$2" --regid="$2" --clear-groups --)
    shift 2
  fi
  env "$@" QT_QPA_PLATFORM=offscreen "${runner[@]}" "$program" >/dev/null 2>"$scratch/err" &
  local pid=$!
  started+=("$pid")
  wait_until 20 catches_term "$pid" || fail "the program did not start: $(cat "$scratch/err")"
  kill -TERM "$pid"
  wait "$pid" || fail "status $? after SIGTERM: $(cat "$scratch/err")"
}

said() {
  grep -qxF "lintrel: the settings could not be saved: $1" "$scratch/err" ||
    fail "wanted \"$1\"; it said: $(cat "$scratch/err")"
}

note "root with a user's environment, the user's settings file a link to /etc/passwd or /etc/shadow"
home="$scratch/ann"
mkdir "$home"
chown "$ann:$ann" "$home"
as "$ann" mkdir -p "$home/.config/Lintrel"
for target in /etc/passwd /etc/shadow; do
  as "$ann" ln -sfn "$target" "$home/.config/Lintrel/Lintrel.ini"
  before=$(stat -c '%i %u %g %a' "$target")
  run_and_save XDG_CONFIG_HOME="$home/.config" HOME="$home"
  cmp -s "$target" "$scratch/$(basename "$target")" || fail "$target was written"
  [ "$(stat -c '%i %u %g %a' "$target")" = "$before" ] || fail "$target was replaced"
  said "$target: a file that uid $ann, whose settings these are, may not write"
done

note "a user's settings folder in a shared folder: another user's link to one of the user's folders"
shared="$scratch/shared"
mkdir -m 1777 "$shared"
as "$ann" mkdir "$home/kept"
as "$ann" mkdir -m 700 "$home/run"
printf '[General]\nBWTop=1\n' >"$home/kept/Lintrel.ini"
chown "$ann:$ann" "$home/kept/Lintrel.ini"
as "$bob" ln -s "$home/kept" "$shared/Lintrel"
run_and_save as "$ann" XDG_CONFIG_HOME="$shared" HOME="$home" XDG_RUNTIME_DIR="$home/run"
[ "$(cat "$home/kept/Lintrel.ini")" = "$(printf '[General]\nBWTop=1')" ] ||
  fail "the file behind the other user's link was written: $(cat "$home/kept/Lintrel.ini")"
said "$shared/Lintrel: a link of another user"

note "the user's own link in the shared folder is followed"
rm "$shared/Lintrel"
as "$ann" ln -s "$home/kept" "$shared/Lintrel"
run_and_save as "$ann" XDG_CONFIG_HOME="$shared" HOME="$home" XDG_RUNTIME_DIR="$home/run"
grep -q '^Transparent=' "$home/kept/Lintrel.ini" || fail "not saved: $(cat "$scratch/err")"

echo "PASS: no save followed another user's link; each said why"
