#!/usr/bin/env bash
# The real sound path, captured with SDL's disk driver: the music sounds at the title, the
# man's fall into the pit at the left of the screen sounds louder on the left, and a music
# file that is a folder or a named pipe leaves the game running silent.
source "$(dirname "$0")/lib.sh" "$@"
command -v sox >/dev/null || fail "sox is needed"

# rms <raw file> <channel>: the level of one side of the capture.
rms() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n remix "$2" stat 2>&1 |
    awk '/RMS +amplitude/ { print $3 }'
}

start_xvfb
start_game "$WT_BUILD" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WT_TMP/title.raw"
wait_title
kill -TERM "$GAME_PID"
wait_exit 10
[[ $GAME_STATUS == 0 ]] || fail "status $GAME_STATUS"
level=$(rms "$WT_TMP/title.raw" 1-2)
echo "music level at the title: RMS $level"
awk -v l="$level" 'BEGIN { exit !(l > 0.003) }' || fail "the music is silent: RMS $level"

# Without the music only the effects sound.
dir=$(game_folder silent)
rm "$dir/data/water.mid"
start_game "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WT_TMP/fall.raw"
wait_title
key Shift_L
hold Left 3
sleep 1
kill -TERM "$GAME_PID"
wait_exit 10
left=$(rms "$WT_TMP/fall.raw" 1)
right=$(rms "$WT_TMP/fall.raw" 2)
echo "the fall: RMS left $left, right $right"
awk -v l="$left" -v r="$right" 'BEGIN { exit !(l > 0.003 && l > 5 * r) }' ||
  fail "the fall is not louder on the left: $left against $right"

for odd in folder pipe; do
  dir=$(game_folder "odd_$odd")
  rm "$dir/data/water.mid"
  if [[ $odd == folder ]]; then mkdir "$dir/data/water.mid"; else mkfifo "$dir/data/water.mid"; fi
  start_game "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WT_TMP/$odd.raw"
  wait_title
  kill -TERM "$GAME_PID"
  wait_exit 10
  [[ $GAME_STATUS == 0 ]] || fail "water.mid as a $odd: status $GAME_STATUS"
  grep -q "first frame" "$WT_TMP/stderr" || fail "water.mid as a $odd: no frame shown"
  lines=$(stderr_lines | grep -v "disk i/o audio driver\|Writing to file")
  [[ -z $lines ]] || fail "water.mid as a $odd: $lines"
  level=$(rms "$WT_TMP/$odd.raw" 1-2)
  echo "water.mid as a $odd: the game ran silent, RMS $level"
  awk -v l="$level" 'BEGIN { exit !(l < 0.0001) }' || fail "water.mid as a $odd: RMS $level"
done
echo "PASS"
