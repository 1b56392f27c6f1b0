#!/usr/bin/env bash
# Makes the Debian package: a Release build of the two programs (no tests) in build-deb/, or in
# the folder given, then `cpack -G DEB` there. The build's messages go to standard error, and
# the path of the .deb made to standard output; install it with `sudo apt install <that path>`.
# Needs dpkg-dev (dpkg-shlibdeps computes the dependencies from the binaries).
#
#   scripts/package.sh [build folder] [ninja options]
set -euo pipefail
source="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$source/build-deb}")"
shift || true
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRX_TESTS=OFF \
  -DKRX_FUZZ=OFF -DKRX_SANITIZE=OFF >&2
ninja -C "$build" "$@" >&2
cd "$build"
rm -f ./*.deb
cpack -G DEB >&2
deb=(./*.deb)
[ -f "${deb[0]}" ] || {
  echo "package: cpack made no .deb in $build" >&2
  exit 1
}
echo "$build/${deb[0]#./}"
