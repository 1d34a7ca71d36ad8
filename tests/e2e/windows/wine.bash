# SPDX-License-Identifier: MIT
# What every Windows end-to-end test needs first: the build, the shared shell steps, the Wine
# prefix and the program. Tests that need a desktop source common.bash, which sources this file.
set -euo pipefail
: "${LINTREL_BUILD:?set LINTREL_BUILD to the build folder}"
: "${LINTREL_SOURCE:?set LINTREL_SOURCE to the source folder}"
source "$LINTREL_SOURCE/tests/e2e/shell.sh"

export WINEPREFIX=${WINEPREFIX:-$LINTREL_BUILD/wineprefix}
WINE_RUN="$LINTREL_SOURCE/scripts/wine-run"
PROGRAM="$LINTREL_BUILD/src/entry/Lintrel.exe"
[ -f "$PROGRAM" ] || fail "$PROGRAM is not built"
