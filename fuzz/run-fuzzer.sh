#!/usr/bin/env bash
# Runs one fuzzer for a bounded time from a private copy of its seeds, so
# nothing it finds or writes lands in the source tree. Fails on a crash, a
# broken property, a leak, a hang (an input taking longer than 10 s) or
# running out of memory; the input that did it is kept in the artifact folder.
#   run-fuzzer.sh FUZZER SECONDS MAX_LEN ARTIFACT_DIR SEED...
set -euo pipefail
fuzzer="$1" seconds="$2" max_len="$3" artifacts="$4"
shift 4

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/tmp" "$artifacts"
for seed in "$@"; do
  if [ -d "$seed" ]; then cp -- "$seed"/* "$work/corpus/"; else cp -- "$seed" "$work/corpus/"; fi
done

# A temporary file the fuzzer leaves behind when it stops on a fault goes with $work.
export TMPDIR="$work/tmp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"

status=0
started=$SECONDS
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
  -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts/" \
  "$work/corpus" >"$work/log" 2>&1 || status=$?
cat "$work/log"

runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")"
echo "$(basename "$fuzzer"): ${runs:-?} runs in $((SECONDS - started)) s, exit status $status"
exit "$status"
