#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The scripts that build before they test say where the whole log of a failed build lies, and
# fail, also when the log holds neither "error" nor "FAILED" (only ninja's last line, say).
# Each runs from a copy of scripts/ with a cmake whose build fails that way, and a dpkg-query
# that finds every package installed, so nothing is built or installed.
set -euo pipefail
source "$(dirname "$0")/../../e2e/shell.sh"
source_top=$(cd "$(dirname "$0")/../../.." && pwd)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lintrel-scripts.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
top="$scratch/top"
mkdir -p "$top/fuzz" "$scratch/bin"
cp -r "$source_top/scripts" "$top/"
touch "$top/fuzz/reader_fuzz.cpp"
for preset in linux windows linux-asan fuzz; do mkdir -p "$top/build/$preset"; done
cat >"$scratch/bin/cmake" <<'CMAKE'
#!/bin/sh
for argument; do
  if [ "$argument" = --build ]; then
    echo "ninja: build stopped: subcommand failed."
    exit 1
  fi
done
CMAKE
printf '#!/bin/sh\necho "install ok installed"\n' >"$scratch/bin/dpkg-query"
chmod +x "$scratch/bin/cmake" "$scratch/bin/dpkg-query"

# script, the last line it must say
cases=(
  "scripts/test|== linux: build failed (whole log: $top/build/linux/build.log)"
  "scripts/fuzz|== fuzz: build failed (whole log: $top/build/fuzz/build.log)"
  "scripts/lib/sanitizer-suites|== linux-asan: build failed (whole log: \
$top/build/linux-asan/build.log)"
)
for entry in "${cases[@]}"; do
  script=${entry%%|*} last=${entry#*|}
  note "$script with a failed build"
  status=0
  PATH="$scratch/bin:$PATH" "$top/$script" >"$scratch/out" 2>&1 </dev/null || status=$?
  [ "$status" = 1 ] || fail "status $status, wanted 1; it said: $(cat "$scratch/out")"
  [ "$(tail -n 1 "$scratch/out")" = "$last" ] || fail "it said: $(cat "$scratch/out")"
done

echo "PASS: a failed build names its log"
