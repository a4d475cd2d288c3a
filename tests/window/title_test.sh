#!/usr/bin/env bash
# The program starts on a 640x480 screen, shows the title once the artwork has shrunk into
# place, keeps 50 frames a second at little processor cost, and Esc at the title ends it.
source "$(dirname "$0")/lib.sh" "$@"

start_xvfb
start_game "$WT_BUILD"
wait_window
sleep 3.5  # the artwork shrinks for 2 s
shot title

# The background shows where nothing is drawn over it, the credit banner lies at (250, 400),
# and the title artwork covers most of its final box (100, 95)-(540, 185).
for xy in "10 10" "630 470" "450 460" "600 300"; do
  set -- $xy
  [[ $(pixel title "$1" "$2") == $(art_pixel PicHaikei "$1" "$2") ]] ||
    fail "background pixel at ($1, $2): $(pixel title "$1" "$2")"
done
for xy in "10 10" "300 20" "340 40"; do
  set -- $xy
  [[ $(pixel title $((250 + $1)) $((400 + $2))) == $(art_pixel PicRogo "$1" "$2") ]] ||
    fail "credit banner pixel ($1, $2)"
done
covered=$(differing title art:PicHaikei 100 95 440 90)
((covered > 440 * 90 / 4)) || fail "title artwork not shown: $covered pixels differ"
# Outside that box, within the first frames' 640x290 box, the shrunk artwork has gone.
((covered = $(differing title art:PicHaikei 100 200 100 40), covered == 0)) ||
  fail "artwork left outside its final box: $covered pixels"

# Processor time over 5 s at the title.
before=$(cpu_ticks)
sleep 5
after=$(cpu_ticks)
share=$(((after - before) * 100 / 5 / $(getconf CLK_TCK)))
echo "processor share at the title: $share% of one core"
((share < 50)) || fail "the title takes $share% of a core"

key Escape
wait_exit 10
[[ $GAME_STATUS == 0 ]] || fail "Esc at the title ended with status $GAME_STATUS"
[[ -z $(stderr_lines) ]] || fail "unexpected output: $(stderr_lines)"

# At least 30 frames a second on average (50 expected; the bound is loose for busy machines).
cat "$WT_TMP/stderr"
rate=$(sed -n 's/.* frames in .* ms, \([0-9.]*\) frames a second/\1/p' "$WT_TMP/stderr")
[[ -n $rate ]] || fail "no frame count"
awk -v r="$rate" 'BEGIN { exit !(r > 30) }' || fail "only $rate frames a second"
echo "PASS"
