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

# One line only: the installer's last screen stays on the terminal above it.
echo "Demo: drive C: and printer.txt are in ${scratch#"$top"/}"
exit "$status"
