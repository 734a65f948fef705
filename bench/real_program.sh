#!/usr/bin/env bash
# The real program, measured as a player runs it: the Release korvandel in an
# Xvfb of its own at each screen size, its window filling the screen, the
# splash left to close on its own, a game started with Enter, then SECONDS
# seconds in the corridor. It reports frames per second (counted by bench's
# kvframetap, loaded into the game), and processor time per frame of the
# game's main thread, of the whole game and of the X server (from
# /proc/PID/task/*/schedstat, nanoseconds on a processor), and the main
# thread's time over a memset of the window's four-byte memory measured in
# the same run. It never fails on its figures: a run that cannot be made
# says why in its row.
#   bench/real_program.sh [--table] [--seconds S] [BUILD_DIR]
# With --table the rows are a Markdown table (for bench/README.md).
set -uo pipefail
cd "$(dirname "$0")/.."

table=0
seconds=10
build=build-release
while [[ $# -gt 0 ]]; do
  case "$1" in
    --table) table=1 ;;
    --seconds) seconds=$2; shift ;;
    *) build=$1 ;;
  esac
  shift
done
game=$build/app/korvandel
tap=$(readlink -f "$build/bench/kvframetap.so")
memset_bench=$build/bench/kvbench_present
sizes=(1024x768 1920x1080)

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Nanoseconds on a processor of every thread of PID, or of the one thread
# TID when given.
cpu_ns() {  # cpu_ns PID [TID]
  local total=0 stat ns
  local tasks=(/proc/"$1"/task/*)
  [[ -n "${2:-}" ]] && tasks=(/proc/"$1"/task/"$2")
  for stat in "${tasks[@]}"; do
    read -r ns _ <"$stat/schedstat" 2>/dev/null || continue
    total=$((total + ns))
  done
  echo "$total"
}

frames() { od -An -t u8 "$work/frames" 2>/dev/null | tr -d ' ' || echo 0; }

# The memset of the window's memory at WxH, in microseconds of processor
# time (as the game's are counted: a busy machine's waits left out), from
# the present benchmark's own floor.
memset_us() {  # memset_us W H
  "$memset_bench" --benchmark_filter="BM_MemsetClient/$1/$2\$" --benchmark_min_time=0.2 \
    --benchmark_color=false 2>/dev/null | sed "s/\x1b\[[0-9;]*m//g" |
    awk '/^BM_MemsetClient/ {
      t = $4; if ($5 == "ns") t /= 1000; else if ($5 == "ms") t *= 1000
      printf "%.1f", t; exit }'
}

wait_for() {  # wait_for SECONDS COMMAND...: until COMMAND succeeds
  local until=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < until)) || return 1
    sleep 0.1
  done
}

hold() {  # hold KEY: down for a few frames, as a player presses it
  xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"
}

row() {  # row SIZE FPS MAIN GAME XSERVER MEMSET RATIO [NOTE]
  if ((table)); then
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4" "$5" "$6" "$7${8:+ ($8)}"
  else
    printf '%-10s %8s %10s %10s %10s %10s %8s %s\n' "$@"
  fi
}

measure() {  # measure WxH
  local size=$1 w=${1%x*} h=${1#*x}
  local fifo=$work/display.$size
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" 2>"$work/xvfb.log" &
  local xpid=$!
  pids+=("$xpid")
  local display
  read -r -t 10 display <"$fifo" || { row "$size" - - - - - - "Xvfb did not start"; return; }
  export DISPLAY=:$display
  : >"$work/frames"
  KV_FRAME_TAP=$work/frames LD_PRELOAD=$tap SDL_AUDIODRIVER=dummy "$game" \
    2>"$work/game.log" &
  local gpid=$!
  pids+=("$gpid")
  local window
  if ! wait_for 15 xdotool search --onlyvisible --name 'KORVANDEL \(v'; then
    row "$size" - - - - - - "no game window"; kill "$gpid" "$xpid" 2>/dev/null; return
  fi
  # The splash goes first; the game's window is the one with the version.
  sleep 0.5
  window=$(xdotool search --onlyvisible --name 'KORVANDEL \(v' | head -1)
  xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" "$w" "$h" 2>/dev/null
  xdotool windowfocus --sync "$window" 2>/dev/null
  hold Return
  sleep 1  # in the corridor now; the first frames at the new size are behind us
  local f0 c0 g0 x0 f1 c1 g1 x1
  f0=$(frames); c0=$(cpu_ns "$gpid" "$gpid"); g0=$(cpu_ns "$gpid"); x0=$(cpu_ns "$xpid")
  sleep "$seconds"
  f1=$(frames); c1=$(cpu_ns "$gpid" "$gpid"); g1=$(cpu_ns "$gpid"); x1=$(cpu_ns "$xpid")
  kill "$gpid" 2>/dev/null
  wait "$gpid" 2>/dev/null
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  local n=$((f1 - f0))
  if ((n <= 0)); then row "$size" 0 - - - - - "no frames shown"; return; fi
  local m
  m=$(memset_us "$w" "$h")
  awk -v n="$n" -v s="$seconds" -v c=$((c1 - c0)) -v g=$((g1 - g0)) -v x=$((x1 - x0)) \
    -v m="${m:-0}" -v size="$size" -v table="$table" 'BEGIN {
      fps = n / s; main = c / n / 1e6; game = g / n / 1e6; xs = x / n / 1e6
      ratio = m > 0 ? sprintf("%.2f", main * 1000 / m) : "-"
      if (table)
        printf "| %s | %.0f | %.3f | %.3f | %.3f | %s | %s |\n", size, fps, main, game, xs, m, ratio
      else
        printf "%-10s %8.0f %10.3f %10.3f %10.3f %10s %8s\n", size, fps, main, game, xs, m, ratio
    }'
}

if [[ ! -x $game || ! -f $tap ]]; then
  echo "The real program's benchmark needs $game and $tap (./dev.sh bench builds them)."
  exit 0
fi
if ((table)); then
  echo "| screen | frames/s | main thread ms/frame | game ms/frame | X server ms/frame | memset of the window us | main thread / memset |"
  echo "|---|---:|---:|---:|---:|---:|---:|"
else
  echo "The real program under Xvfb, ${seconds} s in the corridor each:"
  row screen fps main_ms game_ms xserver_ms memset_us ratio
fi
for size in "${sizes[@]}"; do measure "$size"; done
