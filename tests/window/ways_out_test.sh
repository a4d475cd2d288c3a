#!/usr/bin/env bash
# The ways out that come from outside the game: SIGTERM, SIGINT, SIGHUP (the terminal that
# started it closed) and the desktop closing the window each end it in order, with status 0
# and the process gone.
source "$(dirname "$0")/lib.sh" "$@"

start_xvfb
for signal in TERM INT HUP; do
  start_game "$WT_BUILD"
  wait_window
  sleep 1
  kill -"$signal" "$GAME_PID"
  wait_exit 10
  [[ $GAME_STATUS == 0 ]] || fail "SIG$signal ended with status $GAME_STATUS"
  [[ -z $(stderr_lines) ]] || fail "unexpected output after SIG$signal: $(stderr_lines)"
done

start_game "$WT_BUILD"
wait_window
sleep 1
"$WT_BUILD/close_window" "$WIN" || fail "cannot send the close message"
wait_exit 10
[[ $GAME_STATUS == 0 ]] || fail "closing the window ended with status $GAME_STATUS"
[[ -z $(stderr_lines) ]] || fail "unexpected output after the close: $(stderr_lines)"
echo "PASS"
