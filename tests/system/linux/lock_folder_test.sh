#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program without $XDG_RUNTIME_DIR, where its lock lives in /tmp/lintrel-<uid>: a name
# anyone can take first. Made by another user, or open to others, or a link, the folder is
# refused: the program says why in one line and ends with status 1, before it needs a display.
# Each case runs in a mount namespace of its own with a /tmp of its own (a user namespace too
# when not run as root).
set -euo pipefail
source "$(dirname "$0")/../../e2e/shell.sh"
source "$(dirname "$0")/program_steps.sh"

if [ "$(id -u)" = 0 ]; then enter=(unshare --mount); else enter=(unshare --user --map-current-user --mount); fi
user=$(id -u)
folder="/tmp/lintrel-$user"

# Runs the program with the given preparation of the folder; its status, then what it said.
run_with() {
  XDG_RUNTIME_DIR='' DISPLAY= "${enter[@]}" bash -c '
    set -e
    mount -t tmpfs -o mode=1777 tmpfs /tmp
    folder=$1 program=$2
    eval "$3"
    unset XDG_RUNTIME_DIR
    status=0
    timeout 30 "$program" </dev/null >/dev/null 2>/tmp/said || status=$?
    echo "$status"
    cat /tmp/said
  ' run "$folder" "$program" "$1"
}

cases=(
  "open to everyone|mkdir -m 777 \"\$folder\"|with mode 0777"
  "a link|mkdir -m 700 /tmp/mine; ln -s /tmp/mine \"\$folder\"|is a link"
)
if [ "$user" = 0 ]; then
  cases+=("another user's|mkdir -m 700 \"\$folder\"; chown 12345 \"\$folder\"|of user 12345")
fi
for entry in "${cases[@]}"; do
  IFS='|' read -r name prepare says <<<"$entry"
  note "the folder: $name"
  answer=$(run_with "$prepare")
  status=$(head -n 1 <<<"$answer")
  said=$(sed 1d <<<"$answer")
  [ "$status" = 1 ] || fail "$name: status $status, it said: $said"
  [ "$(wc -l <<<"$said")" = 1 ] || fail "$name: not one line: $said"
  case $said in
    "lintrel: cannot start: $folder "*"$says"*) ;;
    *) fail "$name: it said: $said" ;;
  esac
done

# None there yet: the program makes it its own and goes on to look for a display.
note "no folder yet"
answer=$(run_with ':')
said=$(sed 1d <<<"$answer")
[ "$(head -n 1 <<<"$answer")" = 1 ] && [[ $said == "lintrel: no display"* ]] ||
  fail "with no folder yet it said: $said"

echo "PASS: the lock's fallback folder is taken only when it is the user's own"
