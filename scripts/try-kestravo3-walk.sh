#!/usr/bin/env bash
# A manual trial of the pavement program as a new user works with it, on a virtual X display:
# start, a new early-age JPCP project, the strategies view, an analysis run (its progress page
# shot while it runs), Save As, quit; then a start with the saved file, Validate, the project
# view and back. Every step leaves a picture in the output folder (NN-step.png) and the program's
# output in program-*.log. Not part of the test suite: look at the pictures.
#
#   scripts/try-kestravo3-walk.sh [build folder] [output folder]
#
# Needs xvfb, xdotool and imagemagick (scripts/packages.txt). QT_FONT_DPI=144 in the environment
# shows the program as on a large-font desktop.
source "$(dirname "$0")/kestravo3-walk-common.sh"

echo "output: $out (display $DISPLAY)"

# 1. Start. A new user's first start asks for a new project at once (the option is on); else New.
start
main=$(wait_title "Kestravo II$" 60) || exit 1
sleep 2
shot started
if ! dialog=$(wait_title "^New Project" 5 2>/dev/null); then
  keys "$main" ctrl+n
  dialog=$(wait_title "^New Project" 20) || exit 1
fi
shot new-project-dialog
# 2. Early-age JPCP is the first choice: chosen by its letter, then OK.
keys "$dialog" j Return
main=$(wait_title "^Untitled.* - Kestravo II" 60) || exit 1
sleep 2
shot new-project
# 3. The strategies view (View, Current View, Strategies).
keys "$main" alt+v c s
sleep 1
shot strategies-view
# 4. Run the analysis (F5): the progress page while it runs, then the status bar.
keys "$main" F5
# A changed project is offered for saving before the run: not now (it is saved as below).
if question=$(wait_title "Save Changes" 5 2>/dev/null); then
  shot save-question
  keys "$question" alt+n
fi
watch_run 600
sleep 1
shot analysis-done
# 5. Save As (F12): the file's name typed into the dialog.
keys "$main" F12
save=$(wait_title "Save Project As" 20) || exit 1
shot save-as-dialog
xdotool windowfocus --sync "$save"
xdotool key ctrl+a
xdotool type --delay 20 "$project"
keys "$save" Return
sleep 2
[ -f "$project" ] && echo "saved: $project" || echo "The project file was not written." >&2
shot saved
# 6. Quit.
quit "$main"

# 7. Start with the file: the view it was saved in, the strategy current with its results.
start "$project"
main=$(wait_title "Walk.* - Kestravo II" 60) || exit 1
sleep 3
shot reopened
# 8. Validate (Strategy, Validate), the project view and back (View, Current View, ...).
keys "$main" alt+s v
sleep 2
shot validated
keys "$main" alt+v c p
sleep 1
shot project-view
keys "$main" alt+v c s
sleep 2
shot strategies-again
# 9. The results: the contents tree scrolled to its end (End), where its last two rows are the
# analysis and the evaporation rate; each clicked (places of the window's first-start size).
xdotool mousemove --window "$main" 106 221 click 1
sleep 0.5
keys "$main" End
xdotool mousemove --window "$main" 110 311 click 1
sleep 2
shot analysis-results
xdotool mousemove --window "$main" 110 329 click 1
sleep 2
shot evaporation-results
quit "$main"
echo "pictures in $out"
