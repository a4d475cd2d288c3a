#!/usr/bin/env bash
# A record file of a game saved in stage 2 makes the title ask whether to continue: Y goes
# on in stage 2 with the saved times, N starts a new game in stage 1.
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
done

same=$(differing answer_n stage1 120 450 120 28)
((same < 5)) || fail "N does not start stage 1: $same pixels of the label differ"
other=$(differing answer_y stage1 120 450 120 28)
((other > 20)) || fail "Y does not go on in stage 2: the label is stage 1's"
# The saved times, 70 s in all, show in place of a fresh clock.
times=$(differing answer_y answer_n 120 320 100 25)
((times > 20)) || fail "Y does not take the saved times"
cmp -s <(printf '\x02\x00\x00\x00') <(head -c 4 "$dir/data/record.dat") ||
  fail "the record file was changed"
echo "PASS"
