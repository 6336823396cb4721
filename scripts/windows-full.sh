#!/usr/bin/env bash
# On demand (30-60 minutes on two cores the first time): builds Qt 6 for
# 64-bit Windows with MinGW-w64 from Debian's qt6-base source package (cached
# in the build folder), cross-builds the whole program and its tests against
# it, runs them under wine, and packs a Windows zip of the program with the
# Qt and runtime libraries it needs.
# Usage: scripts/windows-full.sh [build folder, default build-windows-full]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/deps.sh
samplora_install cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest dpkg-dev \
  qt6-base-dev qt6-base-dev-tools libz-mingw-w64-dev fonts-dejavu-core zip

build=$(realpath -m "${1:-build-windows-full}")
cache=$build/cache
qt=$cache/qt6-mingw
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

# --- Qt 6 for Windows, once -------------------------------------------------
if [ ! -f "$qt/.complete" ]; then
  # Source lists of our own: the system's apt configuration is not touched.
  apt=$cache/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
  aptopts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
           -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache")
  if ! ls -d "$cache"/qtbase-src >/dev/null 2>&1; then
    apt-get "${aptopts[@]}" update
    rm -rf "$cache/src" && mkdir -p "$cache/src"
    (cd "$cache/src" && apt-get "${aptopts[@]}" source "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)")
    mv "$(find "$cache/src" -mindepth 1 -maxdepth 1 -type d | head -1)" "$cache/qtbase-src"
  fi
  # Only what the program uses: Core, Gui, Widgets and the Windows and
  # offscreen platforms. Host tools (moc, rcc, uic) come from the system's Qt
  # of the same version. The MinGW runtime is linked dynamically here, as Qt's
  # libraries share it.
  cmake -S "$cache/qtbase-src" -B "$cache/qt-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_EXE_LINKER_FLAGS= \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_system_zlib=ON
  nice cmake --build "$cache/qt-build" -j "$jobs"
  cmake --install "$cache/qt-build"
  touch "$qt/.complete"
fi
echo "Qt for Windows: $qt"
