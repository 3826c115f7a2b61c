#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need; only what is missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config mold
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # .mdb definitions databases
    mdbtools-dev
    # C-GEO point tables (Paradox)
    pxlib-dev
    # running the program and the window tests without a display
    xvfb xauth fonts-dejavu-core
    # Qt's own dialogs in Polish; the desktop's opener of documents and folders
    qt6-translations-l10n xdg-utils
    # test oracles
    python3 python3-ezdxf python3-shapely libxml2-utils
    # the XML harnesses hold what we read to what libxml2 (xmllint) reads
    libxml2-dev
    # GML: ogrinfo and ogr2ogr read what the writer writes and write files to compare with
    gdal-bin
    # coordinate transformations: cs2cs and cct (the program does not link PROJ)
    proj-bin
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
