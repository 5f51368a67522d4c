#!/usr/bin/env bash
# Kestrava side by side with another typing game (Debian's tuxtype), a bare
# Qt 6 window, the game window's controls and text alone without the game
# (bench/captionswindow.cpp) and a yardstick of the game's animation alone, in
# one run on one private Xvfb:
# - start-up: from launch to the window being mapped and to its first frame
#   that shows content (see bench/firstframe.cpp for what counts), median of
#   RUNS launches each, and the peak memory (max RSS) of each; they are
#   started in turn, in a rotating order, after one unmeasured warm-up launch
#   each;
# - CPU in play: an untouched 初級 game and four 上級 games against tuxtype's
#   falling-letters game (reached by key events) and the yardstick at the
#   same two paces (bench/yardstick.cpp), median of PLAY_RUNS rounds, each
#   round in a rotating order;
# - the peak memory of a whole scripted session (bench/play-measures.sh says
#   what it does), median of PLAY_RUNS sessions.
# Each figure is printed with its ratio and its target.
#
# Usage: bash bench/setup-bench.sh    (once: installs tuxtype, builds)
#        bash bench/startup-compare.sh [RUNS]  [SNAPSHOT_DIR]
# With SNAPSHOT_DIR, the first frame of each program's last run is saved there.
# KESTRAVA_EXE=path measures another build of the game (say, before a change);
# PLAY_RUNS=n (default 3) sets the rounds of CPU in play and of sessions.
set -euo pipefail

runs="${1:-11}"
snapshots="${2:-}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
watcher="$build/bench/bench-firstframe"
tuxtype="/usr/games/tuxtype"
# Long enough for every program to come to rest (the other game reaches its
# menu after about a second), so the peak memory covers its settled state.
hold=2

case "$runs" in ''|*[!0-9]*|0) echo "RUNS must be a positive number, not '$runs'" >&2; exit 2 ;; esac
kestrava="${KESTRAVA_EXE:-$build/kestrava}"
yardstick="$build/bench/bench-yardstick"
play_runs="${PLAY_RUNS:-3}"
case "$play_runs" in ''|*[!0-9]*|0) echo "PLAY_RUNS must be a positive number, not '$play_runs'" >&2; exit 2 ;; esac
for needed in "$watcher" "$kestrava" "$build/bench/bench-bare-window" "$build/bench/bench-captions-window" \
  "$tuxtype" "$yardstick"; do
  if [ ! -x "$needed" ]; then
    echo "missing $needed: run bash bench/setup-bench.sh first" >&2
    exit 2
  fi
done

source "$root/tests/e2e/xvfb-session.sh"
source "$root/tests/e2e/game-session.sh"
source "$root/bench/play-measures.sh"
scratch="$(mktemp -d)"
cleanup() {
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null
  stop_game
  stop_display
  rm -rf "$scratch"
}
trap cleanup EXIT
start_display 1280x1024x24

# Each program starts as on a fresh login: its own home, a runtime folder,
# the X platform, no high-score files in the working directory, and, as under
# CI, no session bus.
mkdir -p "$scratch/home" "$scratch/runtime" "$scratch/work"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS
cd "$scratch/work"

# Kestrava once more with a session bus of its own, on which it announces
# its games after the first frame: that first frame must not wait for it.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$scratch/runtime/bench-bus" \
  --print-address=1 >"$scratch/bus-address" &
bus_pid=$!
for _ in $(seq 1 50); do [ -s "$scratch/bus-address" ] && break; sleep 0.1; done
bus_address="$(head -n 1 "$scratch/bus-address")"
[ -n "$bus_address" ] || { echo "no session bus could be started" >&2; exit 1; }

names=(kestrava kestravabus tuxtype bare captions)
declare -A label=([kestrava]="Kestrava" [kestravabus]="Kestrava, bus" [tuxtype]="tuxtype --window"
  [bare]="bare Qt 6 window" [captions]="its controls alone")
declare -A command=(
  [kestrava]="$kestrava"
  [kestravabus]="env DBUS_SESSION_BUS_ADDRESS=$bus_address $kestrava"
  [tuxtype]="$tuxtype --window"
  [bare]="$build/bench/bench-bare-window"
  [captions]="$build/bench/bench-captions-window"
)

# measure NAME [SNAPSHOT]: one launch; appends "map frame rss" to NAME's list.
measure() {
  local extra=() line
  [ -n "${2:-}" ] && extra=(--snapshot "$2")
  # shellcheck disable=SC2086  # the command line splits on purpose
  if ! line="$("$watcher" --hold "$hold" "${extra[@]}" ${command[$1]} 2>"$scratch/$1.log")"; then
    echo "measuring ${label[$1]} failed:" >&2
    tail -n 5 "$scratch/$1.log" >&2
    exit 1
  fi
  echo "$line" | sed -E 's/map_ms=([0-9.]+) frame_ms=([0-9.]+) maxrss_kb=([0-9]+).*/\1 \2 \3/' \
    >>"$scratch/$1.runs"
}

for name in "${names[@]}"; do
  measure "$name"
  : >"$scratch/$name.runs"
done
for run in $(seq 1 "$runs"); do
  for i in "${!names[@]}"; do
    name="${names[$(( (run + i) % ${#names[@]} ))]}"
    snapshot=""
    [ -n "$snapshots" ] && [ "$run" -eq "$runs" ] && mkdir -p "$snapshots" \
      && snapshot="$snapshots/$name-first-frame.ppm"
    measure "$name" "$snapshot"
  done
done

# median NAME COLUMN
median() {
  cut -d' ' -f"$2" "$scratch/$1.runs" | sort -g | awk '{v[NR] = $1}
    END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

declare -A map frame rss lo hi
for name in "${names[@]}"; do
  map[$name]="$(median "$name" 1)"
  frame[$name]="$(median "$name" 2)"
  rss[$name]="$(median "$name" 3)"
  lo[$name]="$(cut -d' ' -f2 "$scratch/$name.runs" | sort -g | head -n 1)"
  hi[$name]="$(cut -d' ' -f2 "$scratch/$name.runs" | sort -g | tail -n 1)"
done

echo "Start-up on Xvfb, median of $runs launches each (Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo 6), $(nproc) cores, load $(cut -d" " -f1 /proc/loadavg) at the end)"
printf '%-18s %10s %16s %20s %12s\n' "" "mapped ms" "first frame ms" "(fastest-slowest)" "max RSS MB"
for name in "${names[@]}"; do
  printf '%-18s %10.1f %16.1f %20s %12.1f\n' "${label[$name]}" "${map[$name]}" "${frame[$name]}" \
    "(${lo[$name]}-${hi[$name]})" "$(awk -v k="${rss[$name]}" 'BEGIN {print k / 1024}')"
done

# CPU in play, then whole sessions.
plays=(kestrava1 kestrava3 tuxtype yardstick1 yardstick3)
declare -A play_label=([kestrava1]="Kestrava 初級" [kestrava3]="Kestrava 上級"
  [tuxtype]="tuxtype Easy" [yardstick1]="yardstick 初級" [yardstick3]="yardstick 上級")
for name in "${plays[@]}"; do : >"$scratch/$name.cpu"; done
: >"$scratch/session.peak"
for run in $(seq 1 "$play_runs"); do
  for i in 0 1 2 3 4; do
    name="${plays[$(( (run + i) % 5 ))]}"
    case "$name" in
      kestrava?) cpu_kestrava "$kestrava" "${name#kestrava}" ;;
      yardstick?) cpu_yardstick "$yardstick" "${name#yardstick}" ;;
      tuxtype) cpu_tuxtype "$tuxtype" ;;
    esac >>"$scratch/$name.cpu"
  done
  peak_session_kestrava "$kestrava" >>"$scratch/session.peak"
done
# median_of FILE
median_of() {
  sort -g "$1" | awk '{v[NR] = $1}
    END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
declare -A cpu
for name in "${plays[@]}"; do cpu[$name]="$(median_of "$scratch/$name.cpu")"; done
echo
echo "CPU in an untouched game, share of one core, median of $play_runs rounds (each round's figure)"
for name in "${plays[@]}"; do
  printf '%-18s %8.3f %%   (%s)\n' "${play_label[$name]}" "${cpu[$name]}" "$(sort -g "$scratch/$name.cpu" | tr '\n' ' ' | sed 's/ $//')"
done
session_peak="$(median_of "$scratch/session.peak")"
echo
echo "Peak memory of a whole session, median of $play_runs: $(awk -v k="$session_peak" 'BEGIN {printf "%.1f MiB", k / 1024}') ($(sort -g "$scratch/session.peak" | tr '\n' ' ' | sed 's/ $//') kB)"

echo
awk -v km="${rss[kestrava]}" -v tm="${rss[tuxtype]}" 'BEGIN {
  printf "max RSS at start-up, Kestrava / tuxtype --window: %.2f x\n", km / tm }'
echo "Against the targets:"
# verdict FIGURE VALUE TARGET: one line, with "met" or "missed".
verdict() {
  awk -v f="$1" -v v="$2" -v t="$3" -v u="${4:-x}" 'BEGIN {
    printf "  %-52s %7.2f %s (target <= %.2f %s): %s\n", f, v, u, t, u, (v <= t) ? "met" : "missed" }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.4f", a / b}'; }
verdict "first frame, Kestrava / tuxtype --window" "$(ratio "${frame[kestrava]}" "${frame[tuxtype]}")" 0.65
verdict "first frame, Kestrava / bare Qt 6 window" "$(ratio "${frame[kestrava]}" "${frame[bare]}")" 1.25
awk -v c="${frame[captions]}" -v b="${frame[bare]}" -v t="${frame[tuxtype]}" 'BEGIN {
  printf "  %-52s %7.2f x bare, %.2f x tuxtype (the floor of the window'"'"'s own text)\n", "first frame, its controls alone", c / b, c / t }'
awk -v b="${frame[kestravabus]}" -v n="${frame[kestrava]}" 'BEGIN {
  printf "  %-52s %7.2f x (the bus is joined after the first frame)\n", "first frame, Kestrava with a session bus / without", b / n }'
verdict "CPU in play 初級, Kestrava / yardstick" "$(ratio "${cpu[kestrava1]}" "${cpu[yardstick1]}")" 1.2
verdict "CPU in play 上級, Kestrava / yardstick" "$(ratio "${cpu[kestrava3]}" "${cpu[yardstick3]}")" 1.2
verdict "CPU in play 初級, Kestrava / tuxtype Easy" "$(ratio "${cpu[kestrava1]}" "${cpu[tuxtype]}")" 0.8
verdict "peak memory of a whole session" "$(awk -v k="$session_peak" 'BEGIN {print k / 1024}')" 36 MiB
