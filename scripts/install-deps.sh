#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Curvador need, leaving out
# those already installed. Runs apt-get update only when something is missing. Package names
# given as arguments replace the list (the benchmark installs its own tools that way).
set -euo pipefail

packages=(
  build-essential      # C++20 compiler and make
  cmake                # build system (3.25 or later)
  pkg-config           # finds the optional libraries below
  libgtest-dev         # unit and end-to-end tests
  zlib1g-dev           # PNG pictures of the graphics screen, font unpacking
  libcairo2-dev        # the virtual printer's and plotter's pages as PDF, PNG and SVG
  libtiff-dev          # libtiff's CCITT group 4 coder: the yardstick of the virtual printer's own
  fonts-dejavu-core    # the virtual printer's draft face (DejaVu Sans Mono)
  libchafa-dev         # the graphics screen drawn inside a terminal
  libvterm-dev         # a terminal emulator in memory for testing the terminal front-end
  libsdl2-dev          # the window front-end
  unifont              # glyphs for the few 8x8 symbols the console fonts lack
  hershey-fonts-data   # stroke data of the graphics library's small stroked font
  console-setup-linux  # VGA 8x8 console fonts for the graphics library's bitmap font
  xvfb                 # a virtual X display to test the window front-end without a screen
  xdotool              # types keys into that window in tests
  poppler-utils        # pdfinfo, pdftoppm, pdftotext: the tests read the printed PDF pages
  librsvg2-bin         # rsvg-convert: the tests turn the plotted SVG pages into pixels
  cups                 # a print scheduler of the tests' own: printed pages through a real queue
  printer-driver-cups-pdf  # that queue's backend, which writes the pages it gets as a PDF
  man-db               # man: the man page curvador(1), rendered by the tests
  clang                # the fuzz build (libFuzzer and the sanitizers)
  libclang-rt-dev      # libFuzzer's runtime for clang
  clang-format         # make format and the format check of make test (.clang-format)
)

if [ $# -gt 0 ]; then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
