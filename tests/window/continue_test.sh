#!/usr/bin/env bash
# A record file of a game saved in stage 2 makes the title ask whether to continue: Y goes
# on in stage 2 with the saved times, N starts a new game in stage 1; quitting with a save
# writes the record again.
source "$(dirname "$0")/lib.sh" "$@"

start_xvfb

# A first start without a record, for the plain title and the label of stage 1.
start_game "$WT_BUILD"
wait_title
shot plain_title
key Shift_L
sleep 0.5
shot stage1
kill -TERM "$GAME_PID"
wait_exit 10

dir=$(game_folder saved)
write_record "$dir" 2 30000 40000 0 500000
for answer in y n; do
  start_game "$dir"
  wait_title
  shot question_$answer
  asked=$(differing question_$answer plain_title 300 322 250 20)
  ((asked > 50)) || fail "no continue question: $asked pixels"
  key "$answer"
  sleep 0.5
  shot answer_$answer
  kill -TERM "$GAME_PID"
  wait_exit 10
  [[ $GAME_STATUS == 0 ]] || fail "status $GAME_STATUS after $answer"
  cmp -s <(printf '\x02\x00\x00\x00\x30\x75\x00\x00') <(head -c 8 "$dir/data/record.dat") ||
    fail "the record file was changed"
done

same=$(differing answer_n stage1 120 450 120 28)
((same < 5)) || fail "N does not start stage 1: $same pixels of the label differ"
other=$(differing answer_y stage1 120 450 120 28)
((other > 20)) || fail "Y does not go on in stage 2: the label is stage 1's"
# The saved stage-1 time shows in place of a fresh clock.
times=$(differing answer_y answer_n 120 320 100 25)
((times > 20)) || fail "Y does not take the saved times"

# Esc in stage 2 asks whether to save; Y saves the stage, the stage-1 time and the time of
# stage 2, whose clock started afresh with the stage, and ends the program.
start_game "$dir"
wait_title
key y
sleep 1
key Escape
sleep 0.5
key y
wait_exit 10
[[ $GAME_STATUS == 0 ]] || fail "status $GAME_STATUS after saving"
read -r stage time1 time2 _ best < <(od -An -t d4 -w20 "$dir/data/record.dat")
[[ $stage == 2 && $time1 == 30000 && $best == 500000 ]] || fail "saved $stage $time1 $best"
((time2 > 0 && time2 < 10000)) || fail "saved stage-2 time $time2"
echo "PASS"
