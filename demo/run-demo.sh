#!/bin/sh
# Starts the installer on the demo distribution, with drive C: and the printer in a scratch
# folder that is made afresh each time; says afterwards where everything went.
#
# Usage: demo/run-demo.sh [installer arguments, e.g. M for monochrome]
# KRX_BUILD_DIR names the build folder (default: build/ at the top of the source tree).
set -eu

top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KRX_BUILD_DIR:-$top/build}"
dist="$build/demo/dist"
scratch="$build/demo/scratch"
installer="$build/bin/install"

if [ ! -x "$installer" ] || [ ! -f "$dist/LOGKRX.EXE" ]; then
  echo "run-demo.sh: nothing built in $build yet; run scripts/build.sh first" >&2
  exit 1
fi

rm -rf "$scratch"
mkdir -p "$scratch/drive_c"
: >"$scratch/printer.txt"
KRX_DRIVE_C="$scratch/drive_c"
KRX_PRINTER="$scratch/printer.txt"
export KRX_DRIVE_C KRX_PRINTER

status=0
(cd "$dist" && "$installer" "$@") || status=$?

echo
echo "The installer ran in $dist (drive A:)."
echo "Drive C: is $KRX_DRIVE_C; it now holds:"
(cd "$KRX_DRIVE_C" && find . -mindepth 1 | sort | sed 's|^\./|  |')
if [ -s "$KRX_PRINTER" ]; then
  echo "The printed guides are in $KRX_PRINTER"
fi
exit "$status"
