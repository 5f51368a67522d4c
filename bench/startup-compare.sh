#!/usr/bin/env bash
# Start-up of Kestrava side by side with another typing game (tuxtype
# --window, from Debian) and a bare Qt 6 window, in one run on one private
# Xvfb: from launch to the window being mapped and to its first frame that
# shows content (see bench/firstframe.cpp for what counts), median of RUNS
# launches each, and the peak memory (max RSS) of each. The three are started
# in turn, in a rotating order, after one unmeasured warm-up launch each.
#
# Usage: bash bench/setup-bench.sh    (once: installs tuxtype, builds)
#        bash bench/startup-compare.sh [RUNS]  [SNAPSHOT_DIR]
# With SNAPSHOT_DIR, the first frame of each program's last run is saved there.
# KESTRAVA_EXE=path measures another build of the game (say, before a change).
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
for needed in "$watcher" "$kestrava" "$build/bench/bench-bare-window" "$tuxtype"; do
  if [ ! -x "$needed" ]; then
    echo "missing $needed: run bash bench/setup-bench.sh first" >&2
    exit 2
  fi
done

source "$root/tests/e2e/xvfb-session.sh"
scratch="$(mktemp -d)"
cleanup() {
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

names=(kestrava tuxtype bare)
declare -A label=([kestrava]="Kestrava" [tuxtype]="tuxtype --window" [bare]="bare Qt 6 window")
declare -A command=(
  [kestrava]="$kestrava"
  [tuxtype]="$tuxtype --window"
  [bare]="$build/bench/bench-bare-window"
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
  for i in 0 1 2; do
    name="${names[$(( (run + i) % 3 ))]}"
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
awk -v k="${frame[kestrava]}" -v t="${frame[tuxtype]}" -v b="${frame[bare]}" \
    -v km="${rss[kestrava]}" -v tm="${rss[tuxtype]}" 'BEGIN {
  printf "Kestrava / tuxtype --window: first frame %.2f x, max RSS %.2f x\n", k / t, km / tm
  printf "bare Qt 6 window / Kestrava: first frame %.2f x\n", b / k
}'
