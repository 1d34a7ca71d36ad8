#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Win32 window backend's own suite (tests/win32), on a desktop of its own: it reads what its
# windows show from the screen.
source "$(dirname "$0")/common.bash"

suite="$LINTREL_BUILD/tests/win32/lintrel_win32_tests.exe"
[ -f "$suite" ] || fail "$suite is not built"
desktop_start
"$WINE_RUN" "$suite" || fail "the backend suite failed"
echo "PASS"
