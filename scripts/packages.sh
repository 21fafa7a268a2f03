# Sourced by ./run and ./test: installs the Debian packages the project needs that are missing.
tv_packages=(
  cmake g++ make clang clang-format clang-tidy libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev fonts-dejavu-core
  xvfb xdotool x11-apps x11-utils imagemagick netpbm
  desktop-file-utils xdg-utils poppler-utils librsvg2-bin
  libstb-dev libnetpbm-dev libx11-dev libxcb1-dev libxdamage-dev
  dpkg-dev file lintian appstream groff-base man-db ccache
  openbox python3-pyatspi at-spi2-core dbus-daemon
)

tv_ensure_packages() {
  local missing=()
  local p
  for p in "${tv_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}
