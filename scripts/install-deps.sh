#!/usr/bin/env bash
# Installs the Debian 12 packages Pelmora needs to build, test and run, and only
# those that are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-svg-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xdg-utils fonts-dejavu-core
  # the translations: lupdate and lrelease, and Qt's own Italian texts
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  # checking the installed files and making the Debian package
  desktop-file-utils appstream dpkg-dev file
  # the program on a real X server with a tray host that starts after it
  xvfb trayer xdotool x11-utils
  # the sync folder end to end: vdirsyncer against a CardDAV server of the test's own
  # (the radicale module alone: the radicale package also sets up a system service),
  # and systemd-analyze for the README's timer
  vdirsyncer python3-radicale systemd
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
