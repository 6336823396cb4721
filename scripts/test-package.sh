#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks it: its
# file list, its dependencies, an extraction into a scratch root with the
# program, menu entry, icon, lesson file type and AppStream data in place and
# consistent, the installed program's exports without a display, and the
# verdicts of desktop-file-validate, appstreamcli and lintian (no errors).
# Usage: scripts/test-package.sh [BUILD_DIR]   (default: build; configured if new)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
samplora_install "${SAMPLORA_BUILD_PACKAGES[@]}" dpkg-dev fakeroot lintian desktop-file-utils appstream \
  shared-mime-info

BUILD=${1:-build}
APP_ID=org.samplora.Demo
NAME=samplora-demo
LESSON_TYPE=application/x-samplora-lesson
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

[[ -f "$BUILD/CMakeCache.txt" ]] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
rm -f "$BUILD"/package/"$NAME"_*.deb
cmake --build "$BUILD" --target package
DEBS=("$BUILD"/package/"$NAME"_*.deb)
[[ ${#DEBS[@]} -eq 1 && -f ${DEBS[0]} ]] || fail "expected one $NAME .deb, found: ${DEBS[*]}"
DEB=${DEBS[0]}
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[[ -n "$VERSION" ]] || fail "no project version in $BUILD/CMakeCache.txt"

# What the package holds.
WANT=(
  usr/bin/$NAME
  usr/share/applications/$APP_ID.desktop
  usr/share/icons/hicolor/scalable/apps/$APP_ID.svg
  usr/share/mime/packages/$APP_ID.xml
  usr/share/metainfo/$APP_ID.metainfo.xml
  usr/share/man/man1/$NAME.1.gz
  usr/share/doc/$NAME/copyright
  usr/share/doc/$NAME/changelog.gz
)
LIST=$(dpkg-deb -c "$DEB")
for path in "${WANT[@]}"; do
  grep -q " \./$path\$" <<<"$LIST" || fail "dpkg-deb -c does not list $path"
done
[[ $(dpkg-deb -f "$DEB" Version) == "$VERSION" ]] || fail "package version is not $VERSION"
# Found from the binary, so these come only from dpkg-shlibdeps.
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -q "\b$lib\b" <<<"$DEPENDS" || fail "Depends lacks $lib: $DEPENDS"
done

# Extracted, every file is in place and the pieces name each other correctly.
dpkg -x "$DEB" "$ROOT"
for path in "${WANT[@]}"; do [[ -s "$ROOT/$path" ]] || fail "$path missing after dpkg -x"; done
[[ -x "$ROOT/usr/bin/$NAME" ]] || fail "the program is not executable"
DESKTOP=$ROOT/usr/share/applications/$APP_ID.desktop
METAINFO=$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml
grep -qx "Exec=$NAME %f" "$DESKTOP" || fail "the desktop entry does not start $NAME with a file"
grep -qx "MimeType=$LESSON_TYPE;" "$DESKTOP" || fail "the desktop entry does not open $LESSON_TYPE"
grep -q "<mediatype>$LESSON_TYPE</mediatype>" "$METAINFO" || fail "the metainfo does not provide $LESSON_TYPE"
# The type definition is one the MIME database accepts, and *.samplora is of that type.
MIME=$ROOT/mime
mkdir -p "$MIME/packages"
cp "$ROOT/usr/share/mime/packages/$APP_ID.xml" "$MIME/packages/"
# It reports a bad file on standard error but still ends with status 0; the
# scratch root as the data folder keeps it from warning about the search path.
MIME_ERRORS=$(XDG_DATA_HOME=$ROOT update-mime-database "$MIME" 2>&1 >/dev/null)
[[ -z "$MIME_ERRORS" ]] || fail "update-mime-database refuses $APP_ID.xml: $MIME_ERRORS"
grep -q ":$LESSON_TYPE:\*\.samplora\$" "$MIME/globs2" || fail "*.samplora is not $LESSON_TYPE: $(cat "$MIME/globs2")"
grep -qx "Icon=$APP_ID" "$DESKTOP" || fail "the desktop entry does not name the icon $APP_ID"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$METAINFO" \
  || fail "the metainfo does not launch $APP_ID.desktop"
grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "the metainfo has no release $VERSION"
# Software centres show the homepage and screenshots: none may be a made-up address.
PLACEHOLDERS=$(grep -il "example\.org" "$METAINFO" "$DESKTOP" "$ROOT/usr/share/doc/$NAME/copyright" || true)
PLACEHOLDERS+=$(zgrep -il "example\.org" "$ROOT/usr/share/man/man1/$NAME.1.gz" || true)
PLACEHOLDERS+=$(dpkg-deb -f "$DEB" Homepage | grep -i "example\.org" || true)
[[ -z "$PLACEHOLDERS" ]] || fail "placeholder address (example.org) in: $PLACEHOLDERS"
# The installed (stripped, renamed) program starts and keeps running.
STATUS=0
QT_QPA_PLATFORM=offscreen timeout 3 "$ROOT/usr/bin/$NAME" >"$ROOT/run.log" 2>&1 || STATUS=$?
[[ $STATUS -eq 124 ]] || { cat "$ROOT/run.log" >&2; fail "the installed program ended with status $STATUS"; }
# Without any display it exports a picture and a lesson, which it opens again.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$ROOT/usr/bin/$NAME" "$@"; }
[[ $(headless --version) == "Samplora Demo $VERSION" ]] || fail "--version does not say $VERSION"
headless --distribution normal --seed 1 --export-picture "$ROOT/run.png" --save-lesson "$ROOT/run.samplora" \
  || fail "the installed program could not export without a display"
[[ -s "$ROOT/run.png" ]] || fail "no picture exported"
headless "$ROOT/run.samplora" --export-data - | grep -x $'seed\t1' >/dev/null || fail "the saved lesson does not export its run"

echo "== desktop-file-validate"
desktop-file-validate "$DESKTOP"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$METAINFO"
appstreamcli validate-tree --no-net "$ROOT"
echo "== lintian"
# Exits non-zero on errors; warnings and notes are printed for the reader.
lintian --fail-on error "$DEB"
echo "package: ok ($DEB)"
