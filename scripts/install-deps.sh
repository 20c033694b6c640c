#!/usr/bin/env bash
# Installs the packages the build, the tests and the program need on Debian 12
# (libpolyclipping-dev only for the pocketing benchmark's floor).
# Idempotent: does nothing when everything is present.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libsqlite3-dev sqlite3
  libdxflib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-pdf-dev poppler-utils libboost-dev
  xvfb xauth
  libpolyclipping-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
