#!/usr/bin/env bash
# Ctrl+V with an empty clipboard into a multi-line box (the Comments of Strategy Information)
# pastes nothing and the program goes on: its next command (Save As) still answers.
source "$(dirname "$0")/desktop-common.sh"

new_project j
save_as "$main" Pasted
press "$main" alt+v c s
settle "$main"
# The strategies view shows Strategy Information first.
click "$main" 107 220
settle "$main"
press "$main" Home
settle "$main"
# The Comments box.
click "$main" 450 280
press "$main" ctrl+v
dialog=$(ask "$main" "Save Project As" F12) || exit 1
running || fail "the program ended on Ctrl+V with an empty clipboard"
press "$dialog" Escape
wait_for "the Save As dialog going" 30 gone "Save Project As"
running || fail "the program ended after Ctrl+V with an empty clipboard"
echo "PASS"
