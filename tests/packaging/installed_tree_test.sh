#!/usr/bin/env bash
# `cmake --install --strip` into a fresh prefix: the programs under their installed names,
# stripped, their manual pages rendering without warnings, and the installer naming itself by
# the name it was installed under.
#
#   installed_tree_test.sh <build folder>
set -euo pipefail

build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" --strip >/dev/null

for program in krx-install VIEW-KRX; do
  [ -x "$prefix/bin/$program" ] || fail "no $prefix/bin/$program"
  if readelf -S "$prefix/bin/$program" | grep -q '\.debug_info'; then
    fail "$program is not stripped"
  fi
  page="$prefix/share/man/man1/$program.1"
  [ -f "$page" ] || fail "no manual page $page"
  warnings="$(groff -man -ww -z "$page" 2>&1)"
  [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
done
[ ! -e "$prefix/bin/install" ] || fail "a program named install would hide install(1)"

usage="$("$prefix/bin/krx-install" --help | head -n 1)"
[ "$usage" = "Usage: krx-install [M]" ] || fail "the installed installer's usage: $usage"
version="$("$prefix/bin/krx-install" --version)"
[[ "$version" == "krx-install (KRX) "* ]] || fail "the installed installer's version: $version"
status=0
refusal="$("$prefix/bin/krx-install" </dev/null 2>&1)" || status=$?
[ "$refusal" = "krx-install: Standard input is not a terminal." ] ||
  fail "the installed installer's error line: $refusal"
[ "$status" -eq 7 ] || fail "the installer without a terminal exits $status, not 7"
echo "installed tree in order"
