#!/usr/bin/env bash
# Cross-builds the Qt-free core and its tests (the golden data among them) for
# 64-bit Windows with MinGW-w64 and runs them under wine: same seed, same bits
# on Windows. Usage: scripts/test-windows.sh [build folder, default build-windows]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
samplora_install cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest "${SAMPLORA_HEADER_PACKAGES[@]}"

build=${1:-build-windows}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DSAMPLORA_QT=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"

# A prefix of our own, no debug chatter, no display, no Mono/Gecko installers.
export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
[ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1
status=0
(cd "$build" && ctest --output-on-failure -j "$(nproc)") || status=$?
"$(dirname "$wine")/wineserver" -k 2>/dev/null || wineserver -k 2>/dev/null || true
exit $status
