#!/usr/bin/env bash
# Options then Cancel for a new user: the first start's New Project dialog cancelled, Options
# (Ctrl+T) opened and cancelled with Escape; the environment data folder found at the start must
# be in the user's stored options, and a new early-age JPCP project must open without the map's
# warning about missing layers (the next command, Save As, answers).
source "$(dirname "$0")/desktop-common.sh"

start
main=$(window "Kestravo II$" 120) || exit 1
dialog=$(window "^New Project" 60) || exit 1
press "$dialog" Escape
wait_for "the New Project dialog going" 30 gone "^New Project"
options=$(ask "$main" "^Options" ctrl+t) || exit 1
press "$options" Escape
wait_for "the Options dialog going" 30 gone "^Options"
stored() { grep -rqs "EnvData" "$home/registry"; }
wait_for "the environment data folder in the user's options" 10 stored
dialog=$(ask "$main" "^New Project" ctrl+n) || exit 1
press "$dialog" j Return
main=$(window "^Untitled.* - Kestravo II" 120) || exit 1
saving=$(ask "$main" "Save Project As" F12) || exit 1
press "$saving" Escape
wait_for "the Save As dialog going" 30 gone "Save Project As"
titles | cut -f2 | grep -q "^Kestravo II" && fail "a box came with the new project: $(titles | cut -f2 | tr '\n' '|')"
echo "PASS"
