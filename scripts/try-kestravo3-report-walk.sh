#!/usr/bin/env bash
# A manual trial of the pavement program's report on a virtual X display: the installed template
# opened as a project, two strategies copied (five), the strategies view, Print (Ctrl+P) with its
# report pop-up, the Preview button with its dialog while it prepares and once it shows the pages
# (the program's resident memory watched throughout: the peak is printed), then the preview's
# Print button into a PDF file, whose pages are turned into pictures with pdftoppm. Pictures in
# the output folder (NN-step.png, pdf-page-N.png), the program's output in program-*.log.
#
#   scripts/try-kestravo3-report-walk.sh [build folder] [output folder]
#
# Needs xvfb, xdotool, imagemagick and poppler-utils (scripts/packages.txt). QT_FONT_DPI=144 in
# the environment shows the program as on a large-font desktop.
source "$(dirname "$0")/kestravo3-walk-common.sh"

echo "output: $out (display $DISPLAY)"
cp "$build/bin/default.xml" "$home/Documents/Five.kv3"

# The program's resident memory now and its peak so far, in MB.
memory() { awk '/^VmRSS|^VmHWM/ { printf "%s %d MB  ", $1, $2 / 1024 }' "/proc/$program_pid/status"; echo; }
# click_in WINDOW X Y: a click at a place of the window.
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.5; }

start "$home/Documents/Five.kv3"
main=$(wait_title "Five.* - Kestravo II" 90) || exit 1
sleep 3
shot opened
keys "$main" alt+v c s
sleep 2
# Two copies of the current strategy: five strategies.
keys "$main" alt+s c
sleep 2
keys "$main" alt+s c
sleep 2
shot five-strategies
echo "before the report: $(memory)"

# Print: the report pop-up.
keys "$main" ctrl+p
report=$(wait_title "^Report" 120) || exit 1
sleep 4
shot report-popup
xdotool getwindowgeometry "$report"
echo "report shown: $(memory)"

# Preview: the toolbar's third button (Setup, Print, Preview, Export), its place scaled with the
# fonts' dots per inch.
scale=$(( ${QT_FONT_DPI:-96} * 100 / 96 ))
toolbar_y=$(( 24 * scale / 100 ))
button_w=$(( 52 * scale / 100 ))
click_in "$report" $((button_w * 2 + button_w / 2)) "$toolbar_y"
preview=$(wait_title "^Print Preview" 30) || exit 1
shot preview-preparing
peak=0
for _ in $(seq 120); do
  rss=$(awk '/^VmRSS/ { print int($2 / 1024) }' "/proc/$program_pid/status")
  [ "$rss" -gt "$peak" ] && peak=$rss
  sleep 0.25
done
shot preview-pages
echo "preview shown: $(memory) (peak sampled $peak MB)"
# The pages scrolled through to the end.
for _ in $(seq 40); do keys "$preview" Next; done
shot preview-last-pages
echo "preview scrolled: $(memory)"

# Print... from the preview: the print dialog, the PDF file printer, the file's name.
keys "$preview" alt+p
dialog=$(wait_title "^Print" 20) || exit 1
sleep 1
shot print-dialog
pdf="$out/report.pdf"
xdotool windowfocus --sync "$dialog"
xdotool key --delay 100 alt+f
xdotool key ctrl+a
xdotool type --delay 10 "$pdf"
keys "$dialog" Return
for _ in $(seq 120); do [ -s "$pdf" ] && break; sleep 0.5; done
sleep 2
ls -l "$pdf" || echo "The PDF was not written." >&2
echo "after printing: $(memory)"
if [ -s "$pdf" ]; then
  pdfinfo "$pdf" | grep -E "Pages|File size"
  pdfimages -list "$pdf" | tail -n +3 | wc -l | sed 's/^/images: /'
  pdftoppm -r 50 -png "$pdf" "$out/pdf-page"
fi
keys "$report" Escape
quit "$main"
echo "pictures in $out"
