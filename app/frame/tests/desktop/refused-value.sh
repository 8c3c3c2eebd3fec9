#!/usr/bin/env bash
# A refused value changes nothing: an analysed early-age JPCP strategy, saved; "5000" typed into
# the k-value box (Slab Support) and Return is refused (the limits are 25 to 1000 pci); the
# project must stay unchanged, so that the next run (F5) starts without the question about
# saving it.
source "$(dirname "$0")/desktop-common.sh"

new_project j
press "$main" alt+v c s
analyse "$main"
save_as "$main" Refused
status_of() { saved_value "$home/Documents/Refused.kv3" iStatus; }
[ "$(status_of)" = 4 ] || fail "the run did not leave the strategy analysed (status $(status_of))"
# The strategies view's contents: Strategy Information, Design, Geometry, Dowels, Slab Support.
click "$main" 107 220
settle "$main"
press "$main" Home Down Down Down Down
settle "$main"
# The k-value box, its text replaced.
click "$main" 570 150
press "$main" ctrl+a
typein "$main" 5000
press "$main" Return Tab
# The next run (its keys come after those) starts at once: an unchanged project is not offered
# for saving.
press "$main" F5
t=0
until shown "^Analysis Status"; do
  shown "Save Changes" && fail "the refused value changed the project: the run offers to save it"
  t=$((t + 1))
  [ "$t" -le 1200 ] || fail "the run did not start"
  sleep 0.1
done
echo "PASS"
