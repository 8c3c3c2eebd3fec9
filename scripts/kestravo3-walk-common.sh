# The common part of the pavement program's walk scripts (sourced): the build and output
# folders, a fresh user, the virtual display, pictures, the program's windows, keys, start and
# quit, and pictures while a run's progress page shows. QT_FONT_DPI, when set, is the fonts'
# dots per inch the program is started with (144 for a large-font desktop).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$(mktemp -d "${TMPDIR:-/tmp}/kestravo3-walk.XXXXXX")}
mkdir -p "$out"
out=$(cd "$out" && pwd)
program="$build/bin/kestravo3"
[ -x "$program" ] || { echo "No program at $program: build kestravo3 first." >&2; exit 1; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install xvfb xdotool imagemagick)." >&2; exit 1; }
done

# A user of his own: fresh hives, home and data folders; the build's class registrations.
home="$out/user"
rm -rf "$home"
mkdir -p "$home/registry" "$home/home" "$home/data" "$home/runtime" "$home/Documents"
chmod 700 "$home/runtime"
project="$home/Documents/Walk.kv3"

# The display: WALK_DISPLAY's number when set, else the first free number Xvfb takes; 96 dpi.
if [ -n "${WALK_DISPLAY:-}" ]; then
  Xvfb ":$WALK_DISPLAY" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 80); do [ -e "/tmp/.X11-unix/X$WALK_DISPLAY" ] && break; sleep 0.25; done
  display_number=$WALK_DISPLAY
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 80); do [ -s "$out/display" ] && break; sleep 0.25; done
  display_number=$(tr -dc 0-9 <"$out/display")
fi
[ -n "$display_number" ] || { echo "Xvfb did not start (see $out/xvfb.log)." >&2; exit 1; }
export DISPLAY=":$display_number"
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step=0
# shot NAME: the whole screen (the program's windows have no frames without a window manager).
shot() {
  step=$((step + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$out" "$step" "$1")
  import -window root "$file" && echo "picture: $file"
}
# The program's visible windows with their titles.
windows() { xdotool search --onlyvisible --pid "$program_pid" --name . 2>/dev/null; }
titles() { local w; for w in $(windows); do printf '%s\t%s\n' "$w" "$(xdotool getwindowname "$w")"; done; }
# wait_title PATTERN [SECONDS]: the id of the program's visible window whose title matches.
wait_title() {
  local pattern=$1 limit=${2:-30} t=0 w
  while [ "$t" -lt $((limit * 4)) ]; do
    w=$(titles | awk -F '\t' -v p="$pattern" '$2 ~ p { print $1; exit }')
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.25
    t=$((t + 1))
  done
  echo "No window titled /$pattern/ after ${limit} s; shown: $(titles | cut -f2 | tr '\n' '|')" >&2
  return 1
}
# keys WINDOW KEY...: keys to the window, given the focus first.
keys() {
  local w=$1
  shift
  xdotool windowfocus --sync "$w" 2>/dev/null || xdotool windowfocus "$w"
  xdotool key --delay 150 "$@"
  sleep 0.5
}
# start [FILE]: the program on the user's hives.
start() {
  (cd "$home" && exec env -u QT_QPA_PLATFORM \
    OV_REGISTRY_DIR="$home/registry" OV_MACHINE_REGISTRY_DIR="$build/registry/machine" \
    HOME="$home/home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" \
    ASAN_OPTIONS=intercept_tls_get_addr=0:new_delete_type_mismatch=0:detect_leaks=0 QTWEBENGINE_DISABLE_SANDBOX=1 \
    ${QT_FONT_DPI:+QT_FONT_DPI=$QT_FONT_DPI} \
    "$program" "$@" >>"$out/program-$((step + 1)).log" 2>&1) &
  program_pid=$!
}
# quit WINDOW: File, Exit (a question about unsaved changes answered No); waits for the end.
quit() {
  keys "$1" alt+f x
  local question
  if question=$(wait_title "Save Changes" 3 2>/dev/null); then
    shot quit-question
    keys "$question" alt+n
  fi
  local t=0
  while kill -0 "$program_pid" 2>/dev/null && [ "$t" -lt 120 ]; do sleep 0.25; t=$((t + 1)); done
  if kill -0 "$program_pid" 2>/dev/null; then
    shot still-running
    echo "The program did not end after File, Exit." >&2
    return 1
  fi
  wait "$program_pid"
  echo "program ended: status $?"
  program_pid=
}
# watch_run SECONDS: pictures while the pop-up "Analysis Status" shows, five a second.
watch_run() {
  local limit=$1 t=0 seen=0
  while [ "$t" -lt $((limit * 5)) ]; do
    if titles | cut -f2 | grep -q "^Analysis Status"; then
      seen=1
      shot running
    elif [ "$seen" = 1 ]; then
      return 0
    fi
    sleep 0.2
    t=$((t + 1))
  done
  [ "$seen" = 1 ] || echo "The progress page never showed." >&2
}

