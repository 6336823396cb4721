#!/usr/bin/env bash
# Builds everything and runs every test: once optimised (with the end-to-end
# test of the real window under Xvfb), the core for Windows under wine and for
# WebAssembly under node, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets.
# Once the optimised build stands, its tests and the four other trees run side
# by side, each into a log of its own (build/test-logs/) that is shown whole
# when it ends; the other trees' work is niced, so that the timed steps of the
# end-to-end tests keep their share. The first failure stops the rest and
# fails the whole.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
# Everything the steps below install, at once, before they run side by side.
samplora_install "${SAMPLORA_BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev \
  xvfb xdotool imagemagick x11-utils xclip \
  dpkg-dev fakeroot lintian desktop-file-utils appstream shared-mime-info \
  g++-mingw-w64-x86-64-posix wine64 googletest emscripten nodejs clang libclang-rt-14-dev

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

# The four other trees share the machine's cores among their builds.
export CMAKE_BUILD_PARALLEL_LEVEL=$(((jobs + 2) / 3))
niced() { renice -n 10 -p "$BASHPID" >/dev/null; }
native() {
  (cd build && ctest --output-on-failure -j "$jobs")
  scripts/test-package.sh build
}
windows() { niced; scripts/test-windows.sh; }
wasm() { niced; scripts/test-wasm.sh; }
sanitize() {
  niced
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSAMPLORA_SANITIZE=ON -DSAMPLORA_BENCH=OFF
  cmake --build build-sanitize
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  (cd build-sanitize && ctest --output-on-failure -j "$jobs")
}
fuzz() { niced; scripts/fuzz.sh --seconds 30; }

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
start=$SECONDS
set -m  # each step in a process group of its own, so that it can be stopped whole
declare -A step_of=()  # process id -> step
stop_steps() {
  trap '' INT TERM  # a second signal must not cut this short
  # One kill for all: nothing can come between the steps' ends.
  ((${#step_of[@]} == 0)) || kill -- $(printf -- '-%s ' "${!step_of[@]}") 2>/dev/null || true
}
trap stop_steps EXIT
# A signal while the steps start is taken once each is on record.
stopping=0
trap 'stopping=1' INT TERM
for step in native windows wasm sanitize fuzz; do
  "$step" >"$logs/$step.log" 2>&1 &
  step_of[$!]=$step
done
trap 'exit 130' INT TERM
((stopping == 0)) || exit 130
echo "Running side by side: native windows wasm sanitize fuzz (logs in $logs/)"
while ((${#step_of[@]})); do
  status=0
  wait -n -p pid "${!step_of[@]}" || status=$?
  step=${step_of[$pid]}
  unset "step_of[$pid]"
  echo "=== $step ($(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s)"
  cat "$logs/$step.log"
  if ((status != 0)); then
    echo "=== $step failed (exit status $status); the other steps were stopped."
    exit "$status"
  fi
done
echo "All tests passed."
