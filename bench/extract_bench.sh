#!/bin/sh
# The unpacking benchmark (not a test): the command interpreter unpacking self-extracting
# programs, side by side with unzip -o -q on the same programs in the same run: 10,000 small files
# in one folder, 10,000 small files in 100 folders, and one 128 MiB entry.
#
#   bench/extract_bench.sh          needs cmake, ninja, zip, unzip, python3
#
# Builds a release build into build-bench/ (KRX_BENCH_BUILD to change), writes its files under
# $TMPDIR (or /tmp) and removes them at the end. The machine should be otherwise idle: the
# figures are wall-clock times, the best of three, each into an empty folder.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${KRX_BENCH_BUILD:-$ROOT/build-bench}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRX_TESTS=OFF -DKRX_BENCH=ON >/dev/null
ninja -C "$BUILD" -j2 extract_bench >/dev/null
HELPER=$BUILD/bin/extract_bench

WORK=$(mktemp -d "${TMPDIR:-/tmp}/krx-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
mkdir "$WORK/dist"

# A DOS stub in front of each archive, and offsets adjusted to it as zip -A does.
python3 -c 'import sys; sys.stdout.buffer.write(b"MZ" + bytes(2046))' >"$WORK/stub"

# make_sfx NAME: zips the folder $WORK/src into $WORK/dist/NAME behind the stub.
make_sfx() {
  (cd "$WORK/src" && zip -q -r "$WORK/pkg.zip" .)
  cat "$WORK/stub" "$WORK/pkg.zip" >"$WORK/dist/$1"
  zip -q -A "$WORK/dist/$1"
  rm -rf "$WORK/src" "$WORK/pkg.zip"
}

# small_files SHAPE: 10,000 text files of 100 to 2,000 bytes in $WORK/src, all in one folder
# (flat) or spread over 100 folders (tree).
small_files() {
  python3 - "$WORK/src" "$1" <<'PY'
import os, random, sys
random.seed(7)
root, shape = sys.argv[1], sys.argv[2]
words = b"the quick brown fox jumps over the lazy dog 73 de krx qso log".split()
for i in range(10000):
    folder = root if shape == "flat" else os.path.join(root, "D%03d" % (i % 100))
    os.makedirs(folder, exist_ok=True)
    size = random.randint(100, 2000)
    text = b" ".join(random.choice(words) for _ in range(size // 4))[:size]
    open(os.path.join(folder, "F%05d.TXT" % i), "wb").write(text)
PY
}

small_files flat
make_sfx FLAT.EXE
small_files tree
make_sfx TREE.EXE
# One 128 MiB entry of text that deflates to about a third.
mkdir "$WORK/src"
head -c 100663296 /dev/urandom | base64 -w 76 | head -c 134217728 >"$WORK/src/BIG.DAT"
make_sfx BIG.EXE

# best_of COMMAND...: the least wall time in seconds of three runs, each into an empty folder
# $WORK/out (the commands name it).
best_of() {
  best=
  for _ in 1 2 3; do
    rm -rf "$WORK/out" && mkdir "$WORK/out"
    /usr/bin/time -f %e -o "$WORK/time" "$@" >/dev/null 2>&1 || true
    t=$(cat "$WORK/time")
    best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$best"
}

printf '%-34s %10s %10s %7s\n' "archive" "krx" "unzip" "ratio"
for name in FLAT.EXE TREE.EXE BIG.EXE; do
  cat "$WORK/dist/$name" >/dev/null  # warm page cache
  ours=$(best_of "$HELPER" "$WORK/dist" "$name" "$WORK/out")
  theirs=$(best_of unzip -o -q "$WORK/dist/$name" -d "$WORK/out")
  case $name in
    FLAT.EXE) label="10,000 small files, one folder" ;;
    TREE.EXE) label="10,000 small files, 100 folders" ;;
    BIG.EXE) label="one 128 MiB entry" ;;
  esac
  ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  printf '%-34s %9ss %9ss %6sx\n' "$label" "$ours" "$theirs" "$ratio"
done
