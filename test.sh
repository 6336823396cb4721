#!/usr/bin/env bash
# Builds everything and runs every test: once optimised (with the end-to-end
# test of the real window under Xvfb), the core for Windows under wine and for
# WebAssembly under node, once with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
samplora_install "${SAMPLORA_BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev \
  xvfb xdotool imagemagick x11-utils xclip

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
(cd build && ctest --output-on-failure)
scripts/test-package.sh build
scripts/test-windows.sh
scripts/test-wasm.sh

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSAMPLORA_SANITIZE=ON -DSAMPLORA_BENCH=OFF
cmake --build build-sanitize
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
(cd build-sanitize && ctest --output-on-failure)
scripts/fuzz.sh --seconds 30
echo "All tests passed."
