# Sourced by play.sh and test.sh: installs the Debian packages the game needs.
# $1: "play" or "test".
dr_install_packages() {
  local packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev
    libfreetype-dev libfontconfig-dev fonts-ipafont-gothic timgm6mb-soundfont)
  if [ "$1" = test ]; then
    packages+=(googletest libgtest-dev xvfb xdotool x11-utils imagemagick sox)
  fi
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them, then run this again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
