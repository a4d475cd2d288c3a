#!/usr/bin/env bash
# Shift at the finished title starts stage 1; the man, walked left with the key held, falls
# into the pit and the game is over.
source "$(dirname "$0")/lib.sh" "$@"

start_xvfb
start_game "$WT_BUILD"
wait_title
shot title
key Shift_L
sleep 0.5
shot stage1
gone=$(differing stage1 art:PicHaikei 100 95 440 90)
((gone < 100)) || fail "the title artwork is still shown: $gone pixels"
label=$(differing stage1 title 120 450 120 28)
((label > 50)) || fail "no stage label: $label pixels"

hold Left 3
sleep 2.5  # the lettering is uncovered from the left
shot over
lettering=$(differing over art:PicHaikei 110 150 420 80)
((lettering > 420 * 80 / 5)) || fail "no game-over lettering: $lettering pixels"

kill -TERM "$GAME_PID"
wait_exit 10
[[ $GAME_STATUS == 0 ]] || fail "status $GAME_STATUS"
echo "PASS"
