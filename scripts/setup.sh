#!/usr/bin/env bash
# Installs the Debian packages that are missing (with sudo when not root):
#
#   scripts/setup.sh build    what building and running the programs need (scripts/demo.sh)
#   scripts/setup.sh test     that, and what the tests, the format check, the fuzz targets and the
#                             benchmarks call (scripts/test.sh, scripts/format-check.sh, bench/)
set -euo pipefail

usage() {
  echo "usage: $0 build|test" >&2
  exit 2
}
[ $# -eq 1 ] || usage
case "$1" in
  build | test) ;;
  *) usage ;;
esac

build_packages=(cmake ninja-build g++ pkg-config libncurses-dev libarchive-dev)
# dpkg-dev and lintian: the Debian package's test; dosbox and the CUPS packages: the end-to-end
# tests that run the installed suite in DOSBox and print through a scheduler of their own; strace:
# the tests that watch the order of unpacking's system calls and make them fail; git, python3,
# less and time: the format check and the benchmarks.
test_packages=(libgtest-dev libvterm-dev zip unzip p7zip-full jlha-utils groff-base clang clang-format
  dpkg-dev lintian dosbox cups-daemon cups-client cups-bsd strace git python3 less time)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=false

# Installs those of the packages named that are not installed yet.
install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if [ "$updated" = false ]; then
    "${sudo[@]}" apt-get update -qq
    updated=true
  fi
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

install_missing "${build_packages[@]}"
[ "$1" = test ] || exit 0
install_missing "${test_packages[@]}"

# The fuzzer runtime comes with the clang the fuzz build uses (clang++ on the PATH), so its
# packages carry that clang's major version.
major=$(clang++ --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
if [ -z "$major" ]; then
  echo "setup: cannot tell the version of clang++" >&2
  exit 1
fi
install_missing "libfuzzer-$major-dev" "libclang-rt-$major-dev"
