#!/usr/bin/env bash
# A manual trial of the pavement program's pop-ups as a new user works with them, on a virtual X
# display: a new early-age JPCP project, the unit drop-down of "New Slab Thickness" opened and
# closed with Escape, a run (F5, "No" to saving) with the progress page before and after a
# click on "Stop Analysis"; the report (File, Print) scrolled by the wheel and Page Down and
# printed to a PDF file through the print dialog, its pages made pictures; the About pop-up's
# Credits button; a start with a file that is no project (its box beside the "Opening Project..."
# pop-up). Pictures in the output folder (NN-step.png); the program's output in
# program-*.log. Not part of the test suite: look at the pictures.
#
#   scripts/try-kestravo3-stop-walk.sh [build folder] [output folder]
#
# Needs xvfb, xdotool, imagemagick and poppler-utils (scripts/packages.txt). QT_FONT_DPI=144 in
# the environment shows the program as on a large-font desktop.
source "$(dirname "$0")/kestravo3-walk-common.sh"
command -v pdftoppm >/dev/null || { echo "pdftoppm is missing (apt-get install poppler-utils)." >&2; exit 1; }
scale=$(((${QT_FONT_DPI:-96} * 100) / 96))  # the fonts' size against 96 dpi, in percent
px() { echo $(($1 * scale / 100)); }
# click_in WINDOW X Y: the left button at a place of the window.
click_in() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}
# geometry WINDOW: "X Y WIDTH HEIGHT" of the window on the screen.
geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}
    END{print x, y, w, h}'
}

echo "output: $out (display $DISPLAY, font dpi ${QT_FONT_DPI:-96})"

# 1. Start; a new early-age JPCP project (its letter, then OK); the strategies view.
start
main=$(wait_title "Kestravo II$" 60) || exit 1
sleep 2
if ! dialog=$(wait_title "^New Project" 5 2>/dev/null); then
  keys "$main" ctrl+n
  dialog=$(wait_title "^New Project" 20) || exit 1
fi
keys "$dialog" j Return
main=$(wait_title "^Untitled.* - Kestravo II" 60) || exit 1
sleep 2
keys "$main" alt+v c s
sleep 1
shot strategies-view

# 2. The geometry inputs: the contents tree's first row clicked, then Down twice (Design,
# Geometry); the unit drop-down of "New Slab Thickness" opened with the pointer and closed with
# Escape (the unit text opens it as the arrow does). Places of the window at 96 dpi, scaled;
# TREE_ROW and UNIT_ARROW ("X Y") override them.
read -r row_x row_y <<<"${TREE_ROW:-$(px 100) $(px 220)}"
click_in "$main" "$row_x" "$row_y"
xdotool key --delay 300 Down Down
sleep 1
shot geometry-form
read -r arrow_x arrow_y <<<"${UNIT_ARROW:-$(px 592) $(px 106)}"
click_in "$main" "$arrow_x" "$arrow_y"
shot unit-list-open
xdotool key Escape
sleep 0.5
shot unit-list-closed

# 3. Run (F5), "No" to saving; the progress page, Stop clicked, the page after the click.
keys "$main" F5
if question=$(wait_title "Save Changes" 5 2>/dev/null); then
  shot save-question
  keys "$question" alt+n
fi
popup=$(wait_title "^Analysis Status" 60) || exit 1
sleep 2
shot progress-before-stop
read -r px_x px_y px_w px_h <<<"$(geometry "$popup")"
# The button is centred below the progress bar.
click_in "$popup" $((px_w / 2)) "${STOP_Y:-$(px 64)}"
xdotool mousemove --window "$popup" $((px_w / 2)) "${STOP_Y:-$(px 64)}"
shot progress-after-stop
t=0
while titles | cut -f2 | grep -q "^Analysis Status" && [ "$t" -lt 600 ]; do sleep 0.1; t=$((t + 1)); done
echo "the progress page went $((t / 10)).$((t % 10)) s after the click"
sleep 1
shot after-stop

# 4. The report (File, Print): the wheel, Page Down, End; then Print to a PDF file.
keys "$main" ctrl+p
report=$(wait_title "^Report" 60) || exit 1
sleep 4
shot report
read -r rx ry rw rh <<<"$(geometry "$report")"
xdotool mousemove --window "$report" $((rw / 2)) $((rh / 2))
xdotool click --repeat 3 --delay 150 5
sleep 1
shot report-wheel
xdotool click 1
xdotool key --delay 300 Next Next
sleep 1
shot report-page-down
xdotool key End
sleep 1
shot report-end
# The toolbar's second button (Print).
click_in "$report" "${PRINT_BUTTON_X:-$(px 70)}" "${PRINT_BUTTON_Y:-$(px 20)}"
printdialog=$(wait_title "^Print" 20) || exit 1
sleep 1
shot print-dialog
pdf="$out/report.pdf"
rm -f "$pdf"
# Printer "Print to File (PDF)" (the only one without a print server), then the file's name.
xdotool windowfocus --sync "$printdialog"
xdotool key alt+f
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 "$pdf"
sleep 0.3
shot print-dialog-file
xdotool key Return
# The file is complete once it ends with the PDF end-of-file marker.
for _ in $(seq 240); do
  tail -c 16 "$pdf" 2>/dev/null | grep -q '%%EOF' && break
  sleep 0.5
done
if [ -s "$pdf" ]; then
  pdftoppm -r 60 -png "$pdf" "$out/pdf-page"
  echo "PDF pages: $(ls "$out"/pdf-page*.png 2>/dev/null | wc -l)"
else
  echo "No PDF was written." >&2
  shot no-pdf
fi
# The pop-up has only its close box, which needs a window manager: the program is ended here and
# started again for the About pop-up.
kill "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=

# 5. About (Help, About) and its Credits button (Tab to it, Space).
start
main=$(wait_title "Kestravo II$" 60) || exit 1
sleep 2
if dialog=$(wait_title "^New Project" 5 2>/dev/null); then keys "$dialog" Escape; fi
keys "$main" alt+h a
about=$(wait_title "^About" 20) || exit 1
sleep 3
shot about
xdotool windowfocus --sync "$about"
xdotool key Tab space
sleep 4
shot about-credits
echo "windows after Credits: $(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done | tr '\n' '|')"
kill "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=
# 6. A start with a file that is no project: the box says so while the "Opening Project..."
# pop-up shows its page beside it.
broken="$home/Documents/Broken.kv3"
printf 'not a project\n' >"$broken"
start "$broken"
sleep 3
for _ in $(seq 60); do
  titles | cut -f2 | grep -q "^Opening Project" && [ "$(windows | wc -l)" -ge 3 ] && break
  sleep 0.5
done
sleep 2
shot open-failed-box
# The box moved down, off the pop-up: the page under it shows.
box=$(titles | awk -F '\t' '$2 == "Kestravo II" { print $1 }' | while read -r w; do
  read -r _ _ width _ <<<"$(geometry "$w")"
  echo "$width $w"
done | sort -n | head -1 | cut -d' ' -f2)  # the box: the narrower of the two so titled
[ -n "$box" ] && xdotool windowmove "$box" 400 700
sleep 2
shot open-failed-box-moved
echo "windows with the box: $(titles | cut -f2 | tr '\n' '|')"
kill "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=
echo "pictures in $out"
