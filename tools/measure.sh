#!/usr/bin/env bash
# Prints the performance figures of the README: frame composition on the headless system,
# the music commands' time on the calling thread, and the running game's frame rate,
# processor share and largest gap between frames at the title and in stage 3 under Xvfb,
# with its start-up time and resident memory. Needs the packages of ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DDR_TESTS=ON >/dev/null
cmake --build build-release -j"$(nproc)" --target driprescue frame_bench music_bench >/dev/null
echo "== composing frames on the headless system (release build)"
./build-release/frame_bench
echo "== the music commands, with the synthesizer rendering (release build)"
SDL_AUDIODRIVER=dummy ./build-release/music_bench

source tests/window/lib.sh build-release .
start_xvfb

# run <what> <folder> [keys after the title]: ten seconds of play, then the figures.
run() {
  local what=$1 dir=$2
  shift 2
  start_game "$dir"
  wait_title
  [[ $# -gt 0 ]] && key "$@"
  sleep 1
  local before after rss
  before=$(cpu_ticks)
  sleep 10
  after=$(cpu_ticks)
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$GAME_PID/status")
  kill -TERM "$GAME_PID"
  wait_exit 10
  echo "== $what (Xvfb 640x480x16, 10 s)"
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN {printf "processor share:            %8.1f %% of one core\n", 100 * t / hz / 10}'
  echo "resident memory:            $(printf '%8d' "$rss") KiB"
  grep '^driprescue stats:' "$WT_TMP/stderr" | sed 's/^driprescue stats: /  /'
}

run "the title" "$WT_BUILD"
dir=$(game_folder stage3)
write_record "$dir" 3 30000 40000 0 500000
run "stage 3 with the bird and the animals" "$dir" y
