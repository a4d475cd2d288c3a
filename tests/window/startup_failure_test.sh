#!/usr/bin/env bash
# Start-up failures end the program in order with status 1 and one line naming the cause: a
# missing sound effect, no audio device, odd files. A missing music file is no failure: the
# game runs silent.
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

# Odd files do not hold start-up up: a named pipe as the record, an effect that declares a
# rate of 1 Hz (its 400 KB would make hours of sound at the device's rate).
dir=$(game_folder odd_files)
mkfifo "$dir/data/record.dat"
start_game "$dir"
expect_failure "record.dat: not a regular file"
rm "$dir/data/record.dat"
{
  # PCM, mono, 1 Hz, 1 byte a second, 8 bits
  printf "RIFF$(le32 400036)WAVEfmt $(le32 16)\x01\x00\x01\x00$(le32 1)$(le32 1)\x01\x00\x08\x00"
  printf "data$(le32 400000)"
  head -c 400000 /dev/zero
} >"$dir/data/Quake3.wav"
start_game "$dir"
expect_failure "longer than a minute"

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
