#!/usr/bin/env bash
# The bird stays on its perch in stage 1 and flies across the top of the screen in stage 3,
# letting droppings fall.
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

# A dropping falls through the sky below the pipe, where nothing else moves (the drops keep to
# x 52 to 82, the man stands below y 215). The bird gets a chance about every half second
# over the left of the screen while the man faces left, as he does at the start.
shot sky_0
seen=0
for i in $(seq 60); do
  sleep 0.25
  shot sky
  if (($(differing sky sky_0 90 90 550 110) > 20)); then
    seen=1
    break
  fi
done
((seen)) || fail "no dropping fell in 15 s of stage 3"
kill -TERM "$GAME_PID"
wait_exit 10
[[ $GAME_STATUS == 0 ]] || fail "status $GAME_STATUS"
echo "PASS"
