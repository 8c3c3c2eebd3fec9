#!/usr/bin/env bash
# One click on "Stop Analysis" stops each analysis: for an early-age JPCP, an early-life CRCP and
# a long-term JPCP project of a new user, a run (F5, "No" to saving), one real click on the
# button once the progress page shows it; the page must go soon after, and the strategy's
# status in the file saved afterwards must not be the analysed one.
source "$(dirname "$0")/desktop-common.sh"

# A run's progress page draws its Stop button: the button's row holds more than the page's
# background.
button_drawn() {
  local p=$1 w h
  read -r w h <<<"$(geometry "$p")"
  local colours
  colours=$(import -window "$p" -crop "120x16+$((w / 2 - 60))+56" -format '%k' info: 2>/dev/null)
  [ "${colours:-0}" -gt 2 ]
}

for kind in j c l; do
  new_project "$kind"
  press "$main" alt+v c s
  save_as "$main" "Stop-$kind"
  popup=$(run_page "$main") || exit 1
  wait_for "the Stop button on the progress page" 60 button_drawn "$popup"
  read -r w h <<<"$(geometry "$popup")"
  xdotool mousemove --sync --window "$popup" $((w / 2)) 64
  clicked=$(date +%s%N)
  xdotool click 1
  wait_for "the progress page going after one click on Stop ($kind)" 10 gone "^Analysis Status"
  took=$((($(date +%s%N) - clicked) / 1000000))
  echo "$kind: the progress page went $took ms after the click"
  # Saved (Ctrl+S), the strategy is not analysed: its status is not 4 (analysed).
  save "$main" "Stop-$kind"
  status=$(saved_value "$home/Documents/Stop-$kind.kv3" iStatus)
  echo "$kind: strategy status $status"
  [ "$status" != 4 ] || fail "the $kind run went on to the end after one click on Stop"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null
  program_pid=
done
echo "PASS"
