#!/usr/bin/env bash
# Installs every Debian package the project needs, but only when something is
# missing: a warm machine never touches apt.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5networkauth5-dev libqt5x11extras5-dev
  libboost-log1.74-dev libboost-filesystem1.74-dev libboost-thread1.74-dev
  libboost-system1.74-dev libboost-iostreams1.74-dev libboost-date-time1.74-dev
  libboost-chrono1.74-dev
  libboost-graph1.74-dev libboost-stacktrace1.74-dev libboost-program-options1.74-dev
  libboost1.74-dev
  zlib1g-dev libminizip-dev libexpat1-dev rapidjson-dev
  # the kept pictures of the views are held compressed at rest
  liblz4-dev
  libproj-dev proj-data libsqlite3-dev
  libpoppler-qt5-dev libxlsxwriter-dev
  coinor-libclp-dev coinor-libcoinutils-dev
  libicu-dev libssl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  # the icon sets the program's icons are taken from (cmake/Icons.cmake)
  famfamfam-silk tango-icon-theme adwaita-icon-theme
  # the layer check that runs with the tests
  python3
  # locale sources: the cloud SDK tests compile a German locale from them
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
