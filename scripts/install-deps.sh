#!/usr/bin/env bash
# Puts every Debian package the project needs on this machine; a no-op when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # the change history's database driver
  libqt6sql6-sqlite
  qt6-webengine-dev
  libcurl4-openssl-dev
  # secrets in the desktop keyring; a keyring and a session bus of their own for its tests
  qtkeychain-qt6-dev gnome-keyring dbus-daemon
  libgstreamer1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth
  # a window manager and the tools that list its windows, for the tests of real windows
  openbox xdotool x11-utils
  # the icon's PNGs, the checks of the installed files and the package, its library dependencies
  librsvg2-bin desktop-file-utils appstream man-db file lintian
  # run time on a Wayland session and the browser opener; a headless compositor to check it
  qt6-wayland xdg-utils weston
  fonts-liberation2
  python3 python3-aiosmtpd openssl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
