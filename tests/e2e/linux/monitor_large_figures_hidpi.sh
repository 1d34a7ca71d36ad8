#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# monitor_large_figures.sh on a screen of 192 dots per inch.
exec "$(dirname "$0")/monitor_large_figures.sh" --dpi 192
