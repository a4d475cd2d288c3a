#!/usr/bin/env bash
# Restarting the music holds up no frame: eight Z off/on toggles at the title, and ten
# seconds of a cleared stage's scene, which stops the music in every frame while the
# keep-alive starts it again once a second. The largest gap between two frames is printed;
# the bound checked is generous, for a busy machine.
source "$(dirname "$0")/lib.sh" "$@"

# check_gap <what>: the largest gap the run's figures report, under 60 ms.
check_gap() {
  local gap
  gap=$(awk '/largest gap between two frames/ { print $(NF - 1) }' "$WT_TMP/stderr")
  [[ -n $gap ]] || fail "$1: no frame figures"
  echo "$1: largest gap between two frames $gap ms"
  awk -v g="$gap" 'BEGIN { exit !(g < 60) }' || fail "$1: a gap of $gap ms"
}

start_xvfb
start_game "$WT_BUILD"
wait_title
for _ in $(seq 8); do
  key z
  sleep 0.25
  key z
  sleep 0.25
done
kill -TERM "$GAME_PID"
wait_exit 10
[[ $GAME_STATUS == 0 ]] || fail "status $GAME_STATUS"
check_gap "eight Z toggles at the title"

DRIPRESCUE_STATS=1 "$WT_BUILD/cleared_stage" 10 2>"$WT_TMP/stderr" || fail "status $?"
grep -q "first frame" "$WT_TMP/stderr" || fail "no frame shown"
check_gap "ten seconds of a cleared stage"
echo "PASS"
