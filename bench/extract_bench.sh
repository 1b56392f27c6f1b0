#!/bin/sh
# The unpacking benchmark (not a test): self-extracting programs unpacked by the installer (in an
# 80 x 25 pseudo-terminal, from the Y that starts the package to the pause after it) and by the
# command interpreter alone, side by side with a durable unzip (unzip -o -q, then sync -f on the
# folder) on the same programs in the same run: 10,000 small files in one folder, 10,000 small
# files in 100 folders, and one 128 MiB entry.
#
#   bench/extract_bench.sh          needs cmake, ninja, zip, unzip, python3, GNU time
#
# Builds a release build into build-bench/ (KRX_BENCH_BUILD to change), writes its files under
# $TMPDIR (or /tmp) and removes them at the end. The machine should be otherwise idle: the
# figures are wall-clock times, the best of five after one not counted, each into an empty
# folder.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${KRX_BENCH_BUILD:-$ROOT/build-bench}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRX_TESTS=OFF -DKRX_BENCH=ON >/dev/null
ninja -C "$BUILD" -j2 krx_run_line installer >/dev/null
HELPER=$BUILD/bin/krx_run_line
INSTALL=$BUILD/bin/krx-install
PTY="python3 $ROOT/bench/pty_time.py"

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

# best_of COMMAND...: the least wall time in seconds of five runs, each into an empty folder
# $WORK/out (the commands name it). Every run starts with nothing dirty in the page cache, so that
# each tool pays only for its own flushing.
best_of() {
  best=
  for run in 0 1 2 3 4 5; do
    rm -rf "$WORK/out" && mkdir "$WORK/out" && sync
    /usr/bin/time -f %e -o "$WORK/time" "$@" >/dev/null 2>&1 || true
    t=$(cat "$WORK/time")
    [ "$run" = 0 ] && continue  # a first run to warm up, not counted
    best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$best"
}

# installer_best NAME: the least of five times the installer takes in a pseudo-terminal, from the
# Y that installs LOG-KRX (whose archive is NAME) into an empty C:\LOG-KRX to the pause after it
# (its HIT ANY KEY ends in the last column, which the terminal gets after a change of mode).
installer_best() {
  rm -rf "$WORK/kit" && mkdir "$WORK/kit"
  ln "$WORK/dist/$1" "$WORK/kit/LOGKRX.EXE"
  best=
  for run in 0 1 2 3 4 5; do
    rm -rf "$WORK/out" && mkdir "$WORK/out" && sync
    t=$(cd "$WORK/kit" && KRX_DRIVE_C="$WORK/out" KRX_PRINTER="$WORK/printer" $PTY \
      'open=HIT ANY KEY' 'key= ' 'wait=WHERE TO INSTALL' 'key=\r' 'key=\r' \
      'wait=MAKE NEW DIRECTORY' 'key=Y' 'wait=install LOG-KRX' 'time=unpack:Y:HIT ANY KE' \
      'end=\x03' -- "$INSTALL" | awk '$1 == "unpack" { print $2 }')
    [ "$run" = 0 ] && continue  # a first run to warm up, not counted
    best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { printf "%.2f", (a < b ? a : b) }')
  done
  echo "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

printf '%-32s %9s %9s %9s %10s %10s\n' "archive" "installer" "interp." "unzip+sync" \
  "installer/" "interp./"
for name in FLAT.EXE TREE.EXE BIG.EXE; do
  cat "$WORK/dist/$name" >/dev/null  # warm page cache
  installer=$(installer_best "$name")
  alone=$(best_of "$HELPER" "$WORK/dist" "$WORK/out" "$name C:\\ -o")
  # The reference: unzip, then the folder's file system flushed.
  theirs=$(best_of sh -c 'unzip -o -q "$1" -d "$2" && sync -f "$2"' sh "$WORK/dist/$name" "$WORK/out")
  case $name in
    FLAT.EXE) label="10,000 small files, one folder" ;;
    TREE.EXE) label="10,000 small files, 100 folders" ;;
    BIG.EXE) label="one 128 MiB entry" ;;
  esac
  printf '%-32s %8ss %8ss %9ss %9sx %9sx\n' "$label" "$installer" "$alone" "$theirs" \
    "$(ratio "$installer" "$theirs")" "$(ratio "$alone" "$theirs")"
done
