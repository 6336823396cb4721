#!/usr/bin/env bash
# On demand (about 25 minutes on two cores the first time, for Qt): builds
# Qt 6 for WebAssembly from Debian's qt6-base source package with Debian's
# emscripten (cached in the build folder), then the program with it, into a
# folder of static files that any web server can host.
# Usage: scripts/web-full.sh [build folder, default build-web]
#        scripts/web-full.sh --serve [build folder]   serves the page on 127.0.0.1
#        scripts/web-full.sh --test [build folder]    builds, then checks the page in Chromium
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=build
case "${1:-}" in --serve | --test) mode=${1#--}; shift ;; esac
build=$(realpath -m "${1:-build-web}")
site=$build/site
port=${SAMPLORA_WEB_PORT:-8093}

if [ "$mode" = serve ]; then
  [ -f "$site/index.html" ] || { echo "No page in $site: run scripts/web-full.sh first" >&2; exit 1; }
  echo "Serving $site on http://127.0.0.1:$port/index.html"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi

. scripts/deps.sh
samplora_install cmake ninja-build emscripten dpkg-dev python3 gzip \
  qt6-base-dev qt6-base-dev-tools "${SAMPLORA_HEADER_PACKAGES[@]}"

cache=$build/cache
qt=$cache/qt6-wasm
jobs=$(nproc)

# --- Emscripten as Qt expects to find it ------------------------------------------
# Qt reads $EMSDK/.emscripten for the emscripten folder below EMSDK and runs
# emcc from there; Debian's emscripten lives in /usr/share/emscripten with its
# commands in /usr/bin, so a folder of links stands in for the SDK.
export EMSDK=$cache/emsdk
emroot=$EMSDK/upstream/emscripten
if [ ! -e "$emroot/emcc" ]; then
  rm -rf "$EMSDK" && mkdir -p "$emroot"
  for entry in "$(em-config EMSCRIPTEN_ROOT)"/*; do ln -s "$entry" "$emroot/"; done
  for tool in emcc em++ emar emranlib em-config emcmake emmake emsize; do
    [ -e "/usr/bin/$tool" ] && ln -sf "/usr/bin/$tool" "$emroot/$tool"
  done
  echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$EMSDK/.emscripten"
fi
# emscripten's JavaScript tools want Debian's node modules, and node's own
# fetch makes the generated loader take the browser's path during the build.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch

# --- Qt 6 for WebAssembly, once per set of options --------------------------------
# Static, no threads (a page would need cross-origin isolation for them), only
# Core, Gui (with WebGL, which the wasm platform draws through) and Widgets.
# Host tools (moc, rcc, uic) come from the system's Qt of the same version.
qtoptions=(-platform wasm-emscripten -static -release -optimize-size -no-feature-thread
  -nomake tests -nomake examples -no-feature-sql -no-feature-network -no-feature-dbus
  -no-feature-testlib -no-feature-printsupport -no-feature-concurrent -no-feature-xml
  -no-feature-vulkan)
if [ "$(cat "$qt/.complete" 2>/dev/null)" != "${qtoptions[*]}" ]; then
  if [ ! -d "$cache/qtbase-src" ]; then
    # A source list of our own, when the system has none for Debian's main.
    if ! grep -rqs '^[^#]*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
      cat >/etc/apt/sources.list.d/samplora-deb-src.sources <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
    fi
    apt-get update -qq
    rm -rf "$cache/src" && mkdir -p "$cache/src"
    (cd "$cache/src" && apt-get source -qq "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)")
    mv "$(find "$cache/src" -mindepth 1 -maxdepth 1 -type d | head -1)" "$cache/qtbase-src"
  fi
  rm -rf "$cache/qt-build" "$qt" && mkdir -p "$cache/qt-build"
  start=$(date +%s)
  (cd "$cache/qt-build" && "$cache/qtbase-src/configure" -prefix "$qt" -qt-host-path /usr \
    "${qtoptions[@]}" -- -G Ninja -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
  nice cmake --build "$cache/qt-build" -j "$jobs"
  cmake --install "$cache/qt-build"
  echo "Qt for WebAssembly built in $(($(date +%s) - start)) s on $jobs cores"
  echo "${qtoptions[*]}" >"$qt/.complete"
fi
echo "Qt for WebAssembly: $qt"

# --- The program, and the page around it ------------------------------------------
app=$build/app
"$qt/bin/qt-cmake" -S "$root" -B "$app" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSAMPLORA_BENCH=OFF -DBUILD_TESTING=OFF ${SAMPLORA_WEB_CXXFLAGS:+"-DCMAKE_CXX_FLAGS=$SAMPLORA_WEB_CXXFLAGS"} >"$build/app-configure.log"
nice cmake --build "$app" -j "$jobs" --target Samplora
rm -rf "$site" && mkdir -p "$site"
cp "$root/web/index.html" "$app/qtloader.js" "$app/Samplora.js" "$app/Samplora.wasm" "$site/"
echo "The page: $site ($(du -k "$site/Samplora.wasm" | cut -f1) KB of WebAssembly," \
  "$(gzip -9c "$site/Samplora.wasm" | wc -c | awk '{printf "%.1f", $1 / 1048576}') MB gzipped)"
[ "$mode" = test ] || { echo "Serve it with: scripts/web-full.sh --serve ${1:-}"; exit 0; }

# --- The page in Chromium, against the desktop's command line ---------------------
samplora_install chromium fonts-dejavu-core
command -v npm >/dev/null || samplora_install nodejs npm
native=$root/build
[ -f "$native/CMakeCache.txt" ] || cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$native" --target Samplora
desktop=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C "$native/samplora-demo")
# A lesson and a bad value, each given once as options; the page gets them
# as the query of its address. A second lesson goes to the page as a file.
lesson=(--distribution exponential --param lambda=1 --seed 12345 --observations 30 --theory-curve)
bad=(--distribution exponential --observations 0)
other=(--distribution gamma --param k=0.5 --param theta=2 --observations 5 --seed 99 --samples 40)
query() {
  local items=()
  while [ $# -gt 0 ]; do
    if [ $# -gt 1 ] && [[ $2 != --* ]]; then
      items+=("${1#--}=$2") && shift 2
    else
      items+=("${1#--}") && shift  # a switch: its bare name
    fi
  done
  (IFS='&'; echo "${items[*]}")
}
answers=$build/desktop
rm -rf "$answers" && mkdir -p "$answers"
"${desktop[@]}" "${lesson[@]}" --export-data - >"$answers/lesson.tsv"
"${desktop[@]}" "${bad[@]}" 2>"$answers/bad.txt" && { echo "the bad options were taken" >&2; exit 1; }
"${desktop[@]}" "${other[@]}" --save-lesson "$answers/other.samplora" --export-data "$answers/other.tsv"
(cd tests/web && npm ci --no-audit --no-fund --silent)
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$build/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port))" 2>/dev/null && break
  sleep 0.1
done
# puppeteer wants node's own fetch back.
env -u NODE_OPTIONS -u NODE_PATH node tests/web/page_test.mjs "http://127.0.0.1:$port/index.html" \
  "$(query "${lesson[@]}")" "$(query "${bad[@]}")" "$answers" "$root/picture/Palette.h" "$build"
echo "Screenshots: $build/page-*.png"
