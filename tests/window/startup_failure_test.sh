#!/usr/bin/env bash
# Start-up failures end the program in order with status 1 and one line naming the cause: a
# missing sound effect, no audio device. A missing music file is no failure: the game runs
# silent.
source "$(dirname "$0")/lib.sh" "$@"

# expect_failure <what the line names>: the program ends by itself with status 1 and one line.
expect_failure() {
  wait_exit 20
  [[ $GAME_STATUS == 1 ]] || fail "status $GAME_STATUS, not 1"
  local lines
  lines=$(stderr_lines)
  [[ $(wc -l <<<"$lines") == 1 && $lines == *"$1"* ]] || fail "expected one line naming $1: $lines"
}

start_xvfb

dir=$(game_folder no_effect)
rm "$dir/data/Quake3.wav"
start_game "$dir"
expect_failure Quake3.wav
grep -q 'first frame' "$WT_TMP/stderr" && fail "a frame was drawn"

start_game "$WT_BUILD" SDL_AUDIODRIVER=nonexistent_driver
expect_failure "no audio device"

dir=$(game_folder no_music)
rm "$dir/data/water.mid"
start_game "$dir"
wait_window
sleep 1
key Escape
wait_exit 10
[[ $GAME_STATUS == 0 ]] || fail "without music: status $GAME_STATUS"
grep -q 'first frame' "$WT_TMP/stderr" || fail "without music: no frame"
echo "PASS"
