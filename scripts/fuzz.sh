#!/usr/bin/env bash
# Builds the libFuzzer targets (clang; the program's libraries instrumented
# with AddressSanitizer and UndefinedBehaviorSanitizer), replays every input of
# their corpora in fuzz/corpus/<target>/, then fuzzes all targets at once,
# niced, one process per target, each for the whole time given (so a run
# takes that time once, not once per target). Prints per target the executions, the
# coverage and every finding with the command that replays it; exits non-zero
# on any finding.
#
#   scripts/fuzz.sh --minutes N      fuzz each target for N minutes
#   scripts/fuzz.sh --seconds N      fuzz each target for N seconds (default 30)
#   scripts/fuzz.sh --replay-only    only replay the corpora
#
# New inputs of runs of 5 minutes or more go to build-fuzz/corpus/<target>/
# (kept between runs, read again by the next long run), findings
# to build-fuzz/findings/; the repository's corpus is only read. An input that
# found a fault belongs in fuzz/corpus/<target>/ once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
replay_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) seconds=$(($2 * 60)); shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --replay-only) replay_only=1; shift ;;
    *) echo "usage: $0 [--minutes N | --seconds N | --replay-only]" >&2; exit 2 ;;
  esac
done

. scripts/deps.sh
samplora_install "${SAMPLORA_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev

build=${SAMPLORA_FUZZ_BUILD:-build-fuzz}  # another tree: e.g. to fuzz while this one rebuilds
targets=(textconv window lesson population)
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSAMPLORA_FUZZ=ON -DSAMPLORA_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

# Per target: the longest input, and the time one input may take before it
# counts as a hang (the largest run of the window takes a few seconds).
# A lesson of the slow theories takes a while to reset.
declare -A max_len=([textconv]=256 [window]=1024 [lesson]=4096 [population]=4096)
declare -A timeout=([textconv]=10 [window]=120 [lesson]=60 [population]=10)
# The window frees a picture of a megabyte or more per action: with the
# default quarantine of 256 MB every new one costs fresh pages, which made
# the target several times slower. 16 MB still holds the last dozen.
declare -A asan_extra=([window]=":quarantine_size_mb=16")
# The one window of all inputs keeps Qt's caches growing, so nearly every
# input frees less than it took and libFuzzer would run it twice to look for
# a leak. The sanitizer build of the tests looks for the window's leaks.
declare -A extra=([window]="-detect_leaks=0")

options() {
  local t=$1
  # Slow inputs are not faults: only a hang past the timeout is.
  echo "-dict=fuzz/$t.dict -max_len=${max_len[$t]} -timeout=${timeout[$t]} -report_slow_units=${timeout[$t]}" \
       "-rss_limit_mb=3072 ${extra[$t]:-}" \
       "-artifact_prefix=$build/findings/$t-"
}

mkdir -p "$build/findings" "$build/logs"
failed=0

# Every input that ever found a fault, and every seed, must still pass.
for t in "${targets[@]}"; do
  if ! ASAN_OPTIONS="$ASAN_OPTIONS${asan_extra[$t]:-}" "$build/fuzz/fuzz_$t" $(options "$t") -runs=0 "fuzz/corpus/$t" >"$build/logs/$t-replay.log" 2>&1; then
    echo "REPLAY FAILED: $t (log: $build/logs/$t-replay.log)"
    grep -a -E "INVARIANT|MISMATCH|ERROR|Running:|Test unit" "$build/logs/$t-replay.log" | tail -5 || true
    failed=1
  else
    echo "replayed $(ls "fuzz/corpus/$t" | wc -l) inputs of $t: no finding"
  fi
done
[ "$replay_only" = 1 ] && exit $failed

# A short run starts from the repository's corpus alone, so that its time goes
# to fuzzing, not to replaying what earlier runs collected.
corpus="$build/corpus"
if [ "$seconds" -lt 300 ]; then
  corpus="$build/corpus-short"
  rm -rf "$corpus"
fi
for t in "${targets[@]}"; do
  mkdir -p "$corpus/$t"
  ASAN_OPTIONS="$ASAN_OPTIONS${asan_extra[$t]:-}" nice "$build/fuzz/fuzz_$t" $(options "$t") -max_total_time="$seconds" -print_final_stats=1 \
    "$corpus/$t" "fuzz/corpus/$t" >"$build/logs/$t-${seconds}s.log" 2>&1 &
done
wait  # the logs tell how each target ended

for t in "${targets[@]}"; do
  log="$build/logs/$t-${seconds}s.log"
  runs=$(grep -a -oE "stat::number_of_executed_units: [0-9]+" "$log" | grep -oE "[0-9]+$" | tail -1 || true)
  cov=$(grep -a -oE "cov: [0-9]+" "$log" | tail -1 | grep -oE "[0-9]+" || true)
  features=$(grep -a -oE "ft: [0-9]+" "$log" | tail -1 | grep -oE "[0-9]+" || true)
  edges=$(grep -a -oE "\(([0-9]+) inline 8-bit counters\)" "$log" | grep -oE "[0-9]+" | head -1 || true)
  echo "$t: ${runs:-?} executions in $seconds s; coverage ${cov:-?} of ${edges:-?} instrumented edges," \
       "${features:-?} features; corpus $(ls "$corpus/$t" | wc -l) + $(ls "fuzz/corpus/$t" | wc -l) inputs (log: $log)"
  finding=$(grep -a -oE "Test unit written to .*" "$log" | sed 's/Test unit written to //' | grep -v -- "-slow-unit-" || true)
  if [ -n "$finding" ] || ! grep -a -q "^Done [0-9]* runs" "$log"; then
    failed=1
    grep -a -E "INVARIANT|MISMATCH|ERROR:|SUMMARY" "$log" | head -5 || true
    for f in $finding; do
      echo "  FINDING: $f"
      echo "  replay:  QT_QPA_PLATFORM=offscreen SAMPLORA_FUZZ_TRACE=1 $build/fuzz/fuzz_$t $f"
    done
  fi
done
[ $failed = 0 ] && echo "Fuzzing found nothing." || echo "Fuzzing FOUND faults."
exit $failed
