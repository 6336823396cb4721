# Sourced by run.sh and test.sh: installs the Debian 12 packages that are missing.
samplora_missing() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || echo "$pkg"
  done
}
samplora_install() {
  [ -n "$(samplora_missing "$@")" ] || return 0
  # test.sh runs scripts side by side: one apt-get at a time, the others wait
  # for it and then ask again what is missing.
  (
    flock 9
    local missing=()
    mapfile -t missing < <(samplora_missing "$@")
    [ ${#missing[@]} -eq 0 ] && exit 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  ) 9>"${TMPDIR:-/tmp}/samplora-apt-$(id -u).lock"
}

# Header-only libraries of the core; cross builds take them from the build machine.
SAMPLORA_HEADER_PACKAGES=(libboost-math-dev libfast-float-dev libfmt-dev)
SAMPLORA_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core "${SAMPLORA_HEADER_PACKAGES[@]}")
