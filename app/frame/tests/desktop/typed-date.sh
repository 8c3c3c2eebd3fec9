#!/usr/bin/env bash
# A construction date typed whole: on the Environment page of a new early-age JPCP strategy, the
# date box's text selected and "1/15/2027" typed, then Home and "07/15/2026" over it, then
# Return. The weather question comes once, after Return (answered No), and the saved project
# holds the date typed last.
source "$(dirname "$0")/desktop-common.sh"

new_project j
save_as "$main" Dated
press "$main" alt+v c s
settle "$main"
# The contents scrolled to their end (the scroll bar's lower arrow), then the row of Environment,
# the third from the end (a click on a row gives the page the focus).
xdotool mousemove --sync --window "$main" 300 383 click --repeat 15 --delay 30 1
settle "$main"
click "$main" 107 328
settle "$main"
# The date box, its text selected, a date typed: no question while typing.
click "$main" 487 138
press "$main" ctrl+a
typein "$main" 1/15/2027
press "$main" ctrl+a
typein "$main" 07/15/2026
# The question comes with Return, not before: the keys typed before it are taken, so a question
# shown now came from typing.
shown "Weather Data" && fail "the weather question came while the date was typed"
press "$main" Return
question=$(window "Weather Data" 60) || exit 1
press "$question" alt+n
wait_for "the question going" 30 gone "Weather Data"
settle "$main"
shown "Weather Data" && fail "the weather question came twice"
save "$main" Dated
date=$(saved_value "$home/Documents/Dated.kv3" dConstructionDate)
echo "saved construction date: $date"
case "$date" in
  7/15/2026*|2026-07-15*) ;;
  *) fail "the saved construction date is \"$date\", not the one typed (7/15/2026)" ;;
esac
echo "PASS"
