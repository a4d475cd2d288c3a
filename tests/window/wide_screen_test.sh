#!/usr/bin/env bash
# On a wide screen the picture fills the height, keeps its 4:3 shape and stands centred
# between black bars; Esc still ends the program cleanly.
source "$(dirname "$0")/lib.sh" "$@"

start_xvfb 1280x720x24
# Scaling goes through GL, whose driver is unloaded holding a few bytes the leak check
# cannot name; the game's own leaks are checked on the 640x480 screens.
start_game "$WT_BUILD" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
wait_title
shot wide

# 640x480 scaled by 1.5 to 960x720, from x 160 to 1120.
for x in 5 150 1130 1275; do
  [[ $(pixel wide "$x" 360) == 0,0,0 ]] || fail "no black bar at x $x: $(pixel wide "$x" 360)"
done
for xy in "10 10" "630 470" "450 460"; do
  set -- $xy
  at="$((160 + $1 * 3 / 2)) $(($2 * 3 / 2))"
  [[ $(pixel wide $at) == $(art_pixel PicHaikei "$1" "$2") ]] ||
    fail "background pixel ($1, $2) not at ($at): $(pixel wide $at)"
done

key Escape
wait_exit 10
[[ $GAME_STATUS == 0 ]] || fail "status $GAME_STATUS"
echo "PASS"
