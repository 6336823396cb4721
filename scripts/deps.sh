# Sourced by run.sh and test.sh: installs the Debian 12 packages that are missing.
samplora_install() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Header-only libraries of the core; cross builds take them from the build machine.
SAMPLORA_HEADER_PACKAGES=(libboost-math-dev libfast-float-dev libfmt-dev)
SAMPLORA_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core "${SAMPLORA_HEADER_PACKAGES[@]}")
