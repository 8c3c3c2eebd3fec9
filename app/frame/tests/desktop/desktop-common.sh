# The common part of the pavement program's window-system tests (sourced): the program of a
# build folder on a virtual display of its own (Xvfb picks a free number, so tests that run side
# by side never share one), a fresh user, and helpers that wait for windows and conditions.
#   <test>.sh BUILD_FOLDER
# A failure leaves a picture of the screen and the program's output in the test's folder.
test_name=$(basename "$0" .sh)
test_out="${DESKTOP_TEST_OUT:-${1:?the build folder}/testtmp/desktop}/$test_name"
rm -rf "$test_out"
unset WALK_DISPLAY
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../.." && pwd)/scripts/kestravo3-walk-common.sh" "$1" "$test_out"
command -v python3 >/dev/null || { echo "python3 is missing (apt-get install python3)." >&2; exit 1; }

# A failure ends the test, also from inside $(...): the test's own shell is told to end too.
test_pid=$$
fail() {
  [ "$BASHPID" = "$test_pid" ] || kill -TERM "$test_pid" 2>/dev/null
  echo "FAIL ($test_name): $*" >&2
  shot failure >/dev/null
  echo "windows: $(titles | cut -f2 | tr '\n' '|'); pictures and logs in $out" >&2
  exit 1
}
# wait_for WHAT SECONDS COMMAND...: until the command succeeds, looked at ten times a second.
wait_for() {
  local what=$1 limit=$2 t=0
  shift 2
  until "$@"; do
    t=$((t + 1))
    [ "$t" -le $((limit * 10)) ] || fail "$what: not after $limit s"
    sleep 0.1
  done
}
# The id of the program's window whose title matches, or failure.
window() { wait_title "$1" "${2:-60}" || fail "no window /$1/"; }
shown() { titles | cut -f2 | grep -q -- "$1"; }
gone() { ! shown "$1"; }
running() { kill -0 "$program_pid" 2>/dev/null; }
# press WINDOW KEY...: keys to the window, given the focus first.
press() {
  local w=$1
  shift
  xdotool windowfocus --sync "$w" 2>/dev/null || xdotool windowfocus "$w"
  xdotool key --delay 80 "$@"
}
# typein WINDOW TEXT: the text typed into the window's focused control.
typein() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool type --delay 60 "$2"
}
# ask WINDOW PATTERN KEY...: the keys that open a window, pressed again every 5 s until the window
# titled so shows (a program still busy with its last step may not take them yet): its id.
ask() {
  local w=$1 pattern=$2 t found
  shift 2
  for t in $(seq 12); do
    press "$w" "$@"
    if found=$(wait_title "$pattern" 5 2>/dev/null); then
      echo "$found"
      return 0
    fi
    running || break
  done
  fail "no window /$pattern/ after the keys $*"
}
# settle WINDOW: waits until the program has taken every key and click given so far: Save As
# opened (it opens only once they are handled) and cancelled.
settle() {
  local dialog
  dialog=$(ask "$1" "Save Project As" F12) || exit 1
  press "$dialog" Escape
  wait_for "the Save As dialog going" 30 gone "Save Project As"
}
# click WINDOW X Y: the left button at a place of the window.
click() {
  xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}
geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2} END{print w, h}'
}
# The program started for a new user, a new project of the kind chosen by its letter (j: early-age
# JPCP, c: CRCP, l: long-term JPCP) made in the New Project dialog; main is the main window's id.
new_project() {
  start
  local dialog
  main=$(window "Kestravo II$" 120) || exit 1
  if ! dialog=$(wait_title "^New Project" 15 2>/dev/null); then
    dialog=$(ask "$main" "^New Project" ctrl+n) || exit 1
  fi
  press "$dialog" "$1" Return
  main=$(window "^Untitled.* - Kestravo II" 120) || exit 1
}
# save_as WINDOW NAME: Save As (F12) into the user's documents; waits for the title of the file
# saved under that name. The name is typed again while the dialog still shows (a dialog not ready
# yet may lose the keys). A project that shows itself changed again right after the save (a
# view's late refresh can write a shown value back) still has its name: a later save() clears it.
save_as() {
  local dialog t n
  dialog=$(ask "$1" "Save Project As" F12) || exit 1
  for t in $(seq 6); do
    if shown "Save Project As"; then
      xdotool windowfocus --sync "$dialog"
      xdotool key ctrl+a
      xdotool type --delay 20 "$home/Documents/$2.kv3"
      xdotool key Return
    fi
    for n in $(seq 100); do
      title_is "^$2.kv3\( \*\)\{0,1\} - Kestravo II$" && return 0
      sleep 0.1
    done
  done
  fail "the project was not saved as $2"
}
# save WINDOW NAME: Save (Ctrl+S), given again every 5 s until the title shows the saved project.
save() {
  local t
  for t in $(seq 12); do
    press "$1" ctrl+s
    local n=0
    while [ "$n" -lt 50 ]; do
      title_is "^$2.kv3 - Kestravo II$" && return 0
      sleep 0.1
      n=$((n + 1))
    done
  done
  fail "the project was not saved"
}
title_is() { titles | cut -f2 | grep -q -- "$1"; }
# The project file's text (the container's length word, then zlib).
project_xml() {
  python3 -c 'import sys, zlib; d = open(sys.argv[1], "rb").read(); sys.stdout.write(zlib.decompress(d[4:]).decode("utf-8", "replace"))' "$1"
}
# run_page WINDOW: F5 ("No" to saving first when asked): the progress page's id once it shows.
# Keys the busy program did not take are given again, with the strategies view (View, Current
# View, Strategies), where F5 runs.
run_page() {
  local t=0 question
  press "$1" F5
  until shown "^Analysis Status"; do
    question=$(titles | awk -F '\t' '$2 ~ /Save Changes/ { print $1; exit }')
    [ -z "$question" ] || press "$question" alt+n
    t=$((t + 1))
    [ $((t % 50)) -ne 0 ] || shown "Save Changes" || press "$1" alt+v c s F5
    [ "$t" -le 1200 ] || fail "the progress page did not show"
    sleep 0.1
  done
  window "^Analysis Status" 5
}
# saved_value FILE NAME: the value of the first property so named in a project file ("none").
saved_value() {
  project_xml "$1" | python3 -c '
import re, sys
text = sys.stdin.read()
m = re.search(r"<Property[^>]*sName=\"" + sys.argv[1] + r"\"[^>]*>.*?<vValue[^>]*>([^<]*)</vValue>", text, re.S)
print(m.group(1) if m else "none")' "$2"
}
# analyse WINDOW: F5, "No" to saving first when asked; waits for the progress page to come and go.
analyse() {
  run_page "$1" >/dev/null
  wait_for "the run's end" "${2:-900}" gone "^Analysis Status"
}
