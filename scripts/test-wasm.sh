#!/usr/bin/env bash
# Cross-builds the Qt-free core and its tests (the golden data among them) for
# WebAssembly with Debian's emscripten and runs them under node: same seed,
# same bits where long double is not the x87 format (the formulas use the
# software x87 type there). Usage: scripts/test-wasm.sh [build folder, default build-wasm]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
samplora_install cmake ninja-build emscripten nodejs googletest "${SAMPLORA_HEADER_PACKAGES[@]}"

build=${1:-build-wasm}
# Debian's emscripten finds its node modules there; its loader needs node's
# own fetch off.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$build" -G Ninja -DSAMPLORA_QT=OFF -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
cmake --build "$build"
(cd "$build" && ctest --output-on-failure -j "$(nproc)")
