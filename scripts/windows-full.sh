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
samplora_install cmake ninja-build g++-mingw-w64-x86-64-posix wine64 googletest "${SAMPLORA_HEADER_PACKAGES[@]}" dpkg-dev \
  qt6-base-dev qt6-base-dev-tools libz-mingw-w64-dev fonts-dejavu-core zip \
  xvfb xdotool imagemagick x11-utils xclip

build=$(realpath -m "${1:-build-windows-full}")
cache=$build/cache
qt=$cache/qt6-mingw
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

# --- Qt 6 for Windows, once per set of options ----------------------------------
# Only what the program and its tests use: Core, Gui, Widgets, Test and the
# Windows and offscreen platforms. Host tools (moc, rcc, uic) come from the
# system's Qt of the same version. The MinGW runtime is linked dynamically here,
# as Qt's libraries share it. Debian's source leaves out the Wintab headers (not
# free), which the Windows platform needs for tablet input: no tablet events.
# OpenGL goes off with its dynamic loading on Windows, which needs it.
qtoptions=(-DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=ON
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_system_zlib=ON -DFEATURE_tabletevent=OFF)
if [ "$(cat "$qt/.complete" 2>/dev/null)" != "${qtoptions[*]}" ]; then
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
  cmake -S "$cache/qtbase-src" -B "$cache/qt-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_EXE_LINKER_FLAGS= -DCMAKE_INSTALL_PREFIX="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${qtoptions[@]}"
  nice cmake --build "$cache/qt-build" -j "$jobs"
  cmake --install "$cache/qt-build"
  echo "${qtoptions[*]}" >"$qt/.complete"
fi
echo "Qt for Windows: $qt"

# --- wine: a prefix of our own, no debug chatter, no Mono/Gecko installers -----
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
(unset DISPLAY WAYLAND_DISPLAY; [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1)
# Qt reads its variables inside the Windows process, so they are set there;
# the offscreen platform finds no fonts of its own.
mkdir -p "$build/bin"
cat >"$build/bin/wine-qt" <<WRAP
#!/bin/sh
prog=\$(printf '%s' "\$1" | tr / '\\\\'); shift
exec "$wine" cmd /c "set QT_QPA_PLATFORM=offscreen&& set QT_QPA_FONTDIR=Z:\\usr\\share\\fonts\\truetype\\dejavu&& Z:\$prog \$*"
WRAP
chmod +x "$build/bin/wine-qt"

# --- The program and its tests --------------------------------------------------
app=$build/app
cmake -S "$root" -B "$app" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_EXE_LINKER_FLAGS= \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBoost_NO_BOOST_CMAKE=ON -DBoost_INCLUDE_DIR=/usr/include -DSAMPLORA_BENCH=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$build/bin/wine-qt"
nice cmake --build "$app" -j "$jobs"

# Beside every program: Qt, its platform plugins and the MinGW runtime.
gccdir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
dlls=("$qt"/bin/Qt6Core.dll "$qt"/bin/Qt6Gui.dll "$qt"/bin/Qt6Widgets.dll
      "$gccdir"/libstdc++-6.dll "$gccdir"/libgcc_s_seh-1.dll
      /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll /usr/x86_64-w64-mingw32/lib/zlib1.dll)
for dir in "$app" "$app/tests"; do
  cp "${dlls[@]}" "$dir/"
  mkdir -p "$dir/platforms"
  cp "$qt"/plugins/platforms/qwindows.dll "$qt"/plugins/platforms/qoffscreen.dll "$dir/platforms/"
done
cp "$qt"/bin/Qt6Test.dll "$gccdir"/libquadmath-0.dll "$app/tests/"

status=0
(unset DISPLAY WAYLAND_DISPLAY; cd "$app" && ctest --output-on-failure -E e2e_window) || status=1

# The end-to-end test on the real window: wine draws it in the test's Xvfb.
for exe in Samplora tests/samplora_e2e_rows; do
  printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$app/$exe.exe" >"$build/bin/$(basename "$exe")"
  chmod +x "$build/bin/$(basename "$exe")"
done
# wine takes a while to show its first window.
export XVFB_WINDOW_WAIT=60
tests/e2e/run_e2e.sh "$build/bin/Samplora" "$build/bin/samplora_e2e_rows" || status=1

# A screenshot of the program under wine, a run set up by keyboard.
scripts/screenshot.sh "$app" "$build/screenshot-wine.png" "$build/bin/Samplora" || status=1
"$(dirname "$wine")/wineserver" -k 2>/dev/null || true

# The Windows zip: the program, Qt and the runtime, nothing to install.
pkg=$build/Samplora-windows
rm -rf "$pkg" "$build/Samplora-windows.zip"
mkdir -p "$pkg/platforms" "$pkg/styles"
cp "$app/Samplora.exe" "${dlls[@]}" "$pkg/"
cp "$qt"/plugins/platforms/qwindows.dll "$pkg/platforms/"
cp "$qt"/plugins/styles/*.dll "$pkg/styles/" 2>/dev/null || rmdir "$pkg/styles"
(cd "$build" && zip -qr Samplora-windows.zip Samplora-windows)
echo "Windows zip: $build/Samplora-windows.zip; screenshot: $build/screenshot-wine.png"
exit $status
