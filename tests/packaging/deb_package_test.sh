#!/usr/bin/env bash
# The Debian package as scripts/package.sh makes it (a Release build of the two programs in a
# build folder of its own): its contents, the programs run from the package unpacked into a
# temporary root, and lintian's verdict where lintian is installed: no error, and every warning
# named in the README's packaging notes with its reason.
#
#   deb_package_test.sh <source folder> <package build folder>
set -euo pipefail

source="$1"
build="$2"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || {
    echo "SKIP: $tool is missing (Debian package dpkg-dev; scripts/setup.sh test installs it)"
    exit 77
  }
done

deb="$("$source/scripts/package.sh" "$build" -j2)"
[ -f "$deb" ] || fail "scripts/package.sh named no package: $deb"

# What the package holds: the two programs, the compressed manual pages, the copyright file and
# the Debian changelog, and nothing named install on the PATH.
listing="$(dpkg-deb -c "$deb" | awk '{print $1, $2, $NF}')"
package="$(dpkg-deb -f "$deb" Package)"
for entry in "-rwxr-xr-x root/root ./usr/bin/krx-install" \
  "-rwxr-xr-x root/root ./usr/bin/VIEW-KRX" \
  "-rw-r--r-- root/root ./usr/share/man/man1/krx-install.1.gz" \
  "-rw-r--r-- root/root ./usr/share/man/man1/VIEW-KRX.1.gz" \
  "-rw-r--r-- root/root ./usr/share/doc/$package/copyright" \
  "-rw-r--r-- root/root ./usr/share/doc/$package/changelog.Debian.gz"; do
  grep -qxF -- "$entry" <<<"$listing" || fail "the package lacks $entry; it holds:
$listing"
done
grep -q ' \./usr/bin/install$' <<<"$listing" && fail "the package puts install(1)'s name on the PATH"

# The control fields: dependencies computed from the binaries (libc and the libraries linked).
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libncursesw6 libarchive13; do
  grep -q "\\b$library\\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
for field in Maintainer Description Section; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
done
version="$(dpkg-deb -f "$deb" Version)"

dpkg-deb -x "$deb" "$root"
for program in krx-install VIEW-KRX; do
  if readelf -S "$root/usr/bin/$program" | grep -q '\.debug_info'; then
    fail "$program is not stripped"
  fi
  page="$root/usr/share/man/man1/$program.1.gz"
  gzip -t "$page" || fail "$page is not gzip"
  zcat "$page" | grep -q '^\.TH' || fail "$page is not a manual page"
done
[[ "$(zcat "$root/usr/share/doc/$package/changelog.Debian.gz" | head -n 1)" == \
  "$package ($version) "* ]] || fail "the Debian changelog is not for $package $version"
grep -qx 'License: Expat' "$root/usr/share/doc/$package/copyright" || fail "no licence in copyright"

installed_version="$("$root/usr/bin/krx-install" --version)"
[[ "$installed_version" == "krx-install (KRX) ${version%-*}"* ]] ||
  fail "the packaged installer's version: $installed_version"
usage="$("$root/usr/bin/VIEW-KRX" --help | head -n 1)"
[[ "$usage" == "Usage: VIEW-KRX"* ]] || fail "the packaged viewer's usage: $usage"

if ! command -v lintian >/dev/null; then
  echo "package in order; lintian not run: it is missing (scripts/setup.sh test installs it)"
  exit 0
fi
verdict="$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -E '^[EW]: ')" || true
if grep -q '^E: ' <<<"$verdict"; then
  fail "lintian reports errors:
$verdict"
fi
notes="$(sed -n '/^### Packaging/,/^##[^#]/p' "$source/README.md")"
while read -r _ _ tag _; do
  [ -z "$tag" ] || grep -qF -- "\`$tag\`" <<<"$notes" ||
    fail "lintian warns $tag, which the README's packaging notes do not explain"
done <<<"$verdict"
echo "package in order: $deb"
[ -z "$verdict" ] || echo "lintian warnings kept (explained in the README):
$verdict"
