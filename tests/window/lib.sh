# The harness of the real-window tests: an Xvfb screen of 640x480 at 16 bits, the built
# program driven with xdotool, screenshots read with ImageMagick. Sourced by each test as
#   source lib.sh <build dir with driprescue and data/> <source dir>
set -uo pipefail

WT_BUILD=$(cd "$1" && pwd)
WT_SOURCE=$(cd "$2" && pwd)
WT_TMP=$(mktemp -d /tmp/driprescue-window.XXXXXX)
WT_XVFB_PID=""
GAME_PID=""
GAME_STATUS=""
WIN=""
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

wt_cleanup() {
  [[ -n $GAME_PID ]] && kill -KILL "$GAME_PID" 2>/dev/null
  [[ -n $WT_XVFB_PID ]] && kill -TERM "$WT_XVFB_PID" 2>/dev/null && wait "$WT_XVFB_PID" 2>/dev/null
  rm -rf "$WT_TMP"
}
trap wt_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -s $WT_TMP/stderr ]] && { echo "--- the program's stderr:" >&2; cat "$WT_TMP/stderr" >&2; }
  exit 1
}

# start_xvfb [+r] [screen]: a fresh X server on a display number it picks itself, its screen
# 640x480x16 unless given; key repeat off unless +r asks for it.
start_xvfb() {
  local repeat=-r
  [[ ${1:-} == +r ]] && { repeat=""; shift; }
  local screen=${1:-640x480x16}
  exec {fd}>"$WT_TMP/display"
  Xvfb -displayfd "$fd" -screen 0 "$screen" $repeat -nolisten tcp >"$WT_TMP/xvfb.log" 2>&1 &
  WT_XVFB_PID=$!
  exec {fd}>&-
  for _ in $(seq 100); do
    [[ -s $WT_TMP/display ]] && break
    sleep 0.05
  done
  [[ -s $WT_TMP/display ]] || fail "Xvfb did not start: $(cat "$WT_TMP/xvfb.log")"
  export DISPLAY=":$(head -n1 "$WT_TMP/display")"
}

# game_folder <name>: a copy of the program's folder, for a test with its own record file.
game_folder() {
  local dir=$WT_TMP/$1
  mkdir -p "$dir"
  cp "$WT_BUILD/driprescue" "$dir/"
  cp -r "$WT_BUILD/data" "$dir/"
  rm -f "$dir/data/record.dat"
  echo "$dir"
}

# start_game <folder> [VAR=value...]: starts the program there, its stderr kept.
start_game() {
  local dir=$1
  shift
  GAME_STATUS=""
  WIN=""
  env DRIPRESCUE_STATS=1 "$@" "$dir/driprescue" 2>"$WT_TMP/stderr" &
  GAME_PID=$!
}

# wait_window: waits for the program's window to be shown and gives it the keyboard.
wait_window() {
  WIN=$(timeout 30 xdotool search --sync --onlyvisible --class driprescue 2>/dev/null | head -n1)
  [[ -n $WIN ]] || fail "no window shown"
  timeout 10 xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
}

# key <keysym>...: presses and releases each key.
key() { xdotool key --delay 60 --window "$WIN" "$@"; }

# hold <keysym> <seconds>: holds a key down for a while.
hold() {
  xdotool keydown --window "$WIN" "$1"
  sleep "$2"
  xdotool keyup --window "$WIN" "$1"
}

# shot <name>: the whole screen into $WT_TMP/<name>.png
shot() { import -window root "png:$WT_TMP/$1.png"; }

# pixel <name> x y: the pixel as "r,g,b" reduced to the 16-bit display's 5-6-5 precision.
pixel() {
  convert "$WT_TMP/$1.png" -format "%[fx:floor(255*p{$2,$3}.r/8)],%[fx:floor(255*p{$2,$3}.g/4)],%[fx:floor(255*p{$2,$3}.b/8)]" info:
}

# art_pixel <picture> x y: the same for a pixel of one of the game's pictures.
art_pixel() {
  convert "$WT_SOURCE/art/$1.bmp" -format "%[fx:floor(255*p{$2,$3}.r/8)],%[fx:floor(255*p{$2,$3}.g/4)],%[fx:floor(255*p{$2,$3}.b/8)]" info:
}

# differing <a> <b> x y w h: how many pixels of the region differ between two shots, or
# between a shot and a picture given as art:<name> (placed at the screen's origin).
differing() {
  local a=$WT_TMP/$1.png b=$WT_TMP/$2.png
  [[ $2 == art:* ]] && b=$WT_SOURCE/art/${2#art:}.bmp
  local crop="$5x$6+$3+$4"
  compare -metric AE -fuzz 4% \( "$a" -crop "$crop" +repage \) \( "$b" -crop "$crop" +repage \) \
    null: 2>&1 | cut -d' ' -f1
}

# cpu_ticks: the program's processor time so far, in clock ticks (user + system).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }

# wait_exit [seconds]: waits for the program to end; its status in GAME_STATUS.
wait_exit() {
  local limit=${1:-10}
  for _ in $(seq $((limit * 20))); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the program did not end within $limit s"
  wait "$GAME_PID"
  GAME_STATUS=$?
  GAME_PID=""
}

# stderr_lines: the program's stderr without the figures of DRIPRESCUE_STATS.
stderr_lines() { grep -v '^driprescue stats:' "$WT_TMP/stderr" || true; }

# le32 <n>: a little-endian 32-bit integer as printf escapes, for a printf format.
le32() {
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) \
    $(($1 >> 24 & 255))
}

# write_record <folder> <stage> <time 1> <time 2> <time 3> <best>: the 20-byte record file,
# five little-endian 32-bit integers.
write_record() {
  local dir=$1 bytes="" v
  shift
  for v in "$@"; do bytes+=$(le32 "$v"); done
  printf "$bytes" >"$dir/data/record.dat"
}

# wait_title: waits for the window and for the title artwork to have shrunk into place.
wait_title() {
  wait_window
  sleep 3
}
