#!/usr/bin/env bash
# The bird stays on its perch in stage 1 and flies across the top of the screen in stage 3.
source "$(dirname "$0")/lib.sh" "$@"

# top_changes <prefix>: how many of five shots, 0.3 s apart, differ from the one before in
# the band above the pipe.
top_changes() {
  local changes=0 i
  shot "$1_0"
  for i in 1 2 3 4; do
    sleep 0.3
    shot "$1_$i"
    (($(differing "$1_$i" "$1_$((i - 1))" 0 0 640 40) > 30)) && ((changes++))
  done
  echo "$changes"
}

start_xvfb
start_game "$WT_BUILD"
wait_title
key Shift_L
sleep 0.5
perched=$(top_changes stage1)
((perched == 0)) || fail "the bird moves in stage 1"
kill -TERM "$GAME_PID"
wait_exit 10

dir=$(game_folder saved)
write_record "$dir" 3 30000 40000 0 500000
start_game "$dir"
wait_title
key y
sleep 0.5
flying=$(top_changes stage3)
((flying >= 2)) || fail "the bird does not fly in stage 3: $flying changes"
kill -TERM "$GAME_PID"
wait_exit 10
[[ $GAME_STATUS == 0 ]] || fail "status $GAME_STATUS"
echo "PASS"
