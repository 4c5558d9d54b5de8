#!/bin/sh
# Makes the demo folder that is installed in share/curvador/demo:
#   NAME.TXT       the demo's column text files, as they stand in demo/
#   NAME.CVD       made of them by the program's own conversion (F5, automatic mode), and their
#                  charts then given titles, shared scales and page letters on the chart form and
#                  saved with F7 (demo/NAME.keys), both run headless
#   README.txt     what the folder holds and how to chart it
#   first-run.keys a headless run that previews, prints and plots the first chart
# usage: scripts/make-demo.sh PROGRAM DEMO-SOURCE OUT
# The folder is made beside OUT and put in its place when it is complete.
set -eu
if [ $# -ne 3 ]; then
  echo "usage: $0 PROGRAM DEMO-SOURCE OUT" >&2
  exit 2
fi
program=$(realpath "$1")
source=$(realpath "$2")
out=$3
mkdir -p "$(dirname "$out")"
work=$(mktemp -d "$out.XXXXXX")
trap 'rm -rf "$work"' EXIT

cd "$work"
for name in BOMBAS TROCADOR; do
  cp "$source/$name.TXT" .
  printf '<F5>%s.TXT<DOWN>%s.CVD<DOWN>S<ENTER><ESC>' "$name" "$name" > .convert.keys
  "$program" --frontend=headless --quiet --keys=.convert.keys --lpt1=/dev/null
  "$program" --frontend=headless --quiet --keys="$source/$name.keys" --lpt1=/dev/null
done
rm -f .convert.keys
cp "$source/README.txt" "$source/first-run.keys" .
chmod 755 .
cd - > /dev/null

rm -rf "$out"
mv "$work" "$out"
trap - EXIT
