#!/bin/sh
# The viewer's benchmark (not a test): find, End, PgUp and Up on a generated 1 GiB CR LF file
# whose search word is on its last line only, side by side with grep, cat and less -n on the
# same file in the same run, and the peak memory of each.
#
#   bench/view_bench.sh [BYTES]      default 1073741824; needs cmake, ninja, python3, less and
#                                    GNU time (/usr/bin/time)
#
# Builds a release build into build-bench/ (KRX_BENCH_BUILD to change), writes its files under
# $TMPDIR (or /tmp) and removes them at the end. The machine should be otherwise idle: the
# figures are wall-clock times, the best of three where a run is cheap.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${KRX_BENCH_BUILD:-$ROOT/build-bench}
BYTES=${1:-1073741824}
WORD=ZEBRAWORD
PTY="python3 $ROOT/bench/pty_time.py"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRX_TESTS=OFF -DKRX_BENCH=ON >/dev/null
ninja -C "$BUILD" -j2 VIEW-KRX view_bench >/dev/null
VIEW=$BUILD/bin/VIEW-KRX
HELPER=$BUILD/bin/view_bench

WORK=$(mktemp -d "${TMPDIR:-/tmp}/krx-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
FILE=$WORK/big.txt
LONG=$WORK/one-line.txt
"$HELPER" generate "$FILE" "$BYTES" "$WORD"
# One line without any CR, a quarter of the size: memory must not grow with line length.
head -c "$((BYTES / 4))" "$FILE" | tr -d '\r\n' >"$LONG"

# Warm page cache: read the file once and check that the next read comes from memory.
cat "$FILE" >/dev/null
if command -v fincore >/dev/null; then
  echo "page cache: $(fincore --noheadings --output RES,SIZE "$FILE" | tr -s ' ')"
fi

# best_of COMMAND...: the least wall time in seconds of three runs.
best_of() {
  best=
  for _ in 1 2 3; do
    /usr/bin/time -f %e -o "$WORK/time" "$@" >/dev/null 2>&1 || true
    t=$(cat "$WORK/time")
    best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$best"
}

# helper_best OP: the viewer operation's own best time of three, through the in-memory console.
helper_best() {
  best=
  for _ in 1 2 3; do
    t=$("$HELPER" "$@" | sed -n 's/^seconds //p')
    best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$best"
}

pick() { sed -n "s/^$1 //p" "$2"; }
ms() { awk -v s="$1" 'BEGIN { printf "%.3f ms", s * 1000 }'; }
rate() { awk -v s="$1" -v b="$BYTES" 'BEGIN { printf "%.2f s (%.2f GB/s)", s, b / s / 1e9 }'; }

echo "measuring on $BYTES bytes ($(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))..."
FIND=$(helper_best find "$FILE" "$WORD")
GREP=$(best_of env LC_ALL=C grep -F -i -c "$WORD" "$FILE")
CAT=$(best_of cat "$FILE")
END=$(helper_best end "$FILE")
PGUP=$(helper_best pgup "$FILE")
UP=$(helper_best up "$FILE")
"$HELPER" find "$FILE" "$WORD" >"$WORK/helper"
HELPER_RSS=$(pick peak_rss_kib "$WORK/helper")

# The same commands typed into the programs in an 80 x 25 pseudo-terminal.
$PTY open=View-KRX time=end:'\x1bOF':once. time=pgup:'\x1b[5~': time=up:'\x1bOA': \
  time=home:'\x1bOH': key=F wait=FIND: time=find:"$(echo $WORD | tr A-Z a-z)\r":once. \
  end='\x1b' -- "$VIEW" "$FILE" >"$WORK/view"
$PTY open=the time=end:G:once. time=pgup:b: time=up:k: time=home:g: \
  time=find:"/$WORD\r":once. end=q -- less -n "$FILE" >"$WORK/less"
$PTY open=View-KRX time=end:'\x1bOF': key=F wait=FIND: time=find:'nowhere\r': end='\x1b' \
  -- "$VIEW" "$LONG" >"$WORK/view-long"

printf '\n%-34s %-26s %s\n' "operation" "VIEW-KRX" "reference in the same run"
printf '%-34s %-26s %s\n' "find, word on the last line" "$(rate "$FIND")" "grep -F -i -c: $(rate "$GREP")"
printf '%-34s %-26s %s\n' "" "" "cat > /dev/null: $(rate "$CAT")"
printf '%-34s %-26s %s\n' "find in the terminal" "$(rate "$(pick find "$WORK/view")")" "less -n: $(rate "$(pick find "$WORK/less")")"
printf '%-34s %-26s %s\n' "End" "$(ms "$END")" ""
printf '%-34s %-26s %s\n' "End in the terminal" "$(ms "$(pick end "$WORK/view")")" "less -n G: $(ms "$(pick end "$WORK/less")")"
printf '%-34s %-26s %s\n' "PgUp after End" "$(ms "$PGUP")" ""
printf '%-34s %-26s %s\n' "PgUp in the terminal" "$(ms "$(pick pgup "$WORK/view")")" "less -n b: $(ms "$(pick pgup "$WORK/less")")"
printf '%-34s %-26s %s\n' "Up after End" "$(ms "$UP")" ""
printf '%-34s %-26s %s\n' "Up in the terminal" "$(ms "$(pick up "$WORK/view")")" "less -n k: $(ms "$(pick up "$WORK/less")")"
printf '%-34s %-26s %s\n' "start to first page" "$(ms "$(pick open "$WORK/view")")" "less -n: $(ms "$(pick open "$WORK/less")")"
printf '%-34s %-26s %s\n' "peak RSS, all of the above" "$(pick peak_rss_kib "$WORK/view") KiB" "less -n: $(pick peak_rss_kib "$WORK/less") KiB"
printf '%-34s %-26s %s\n' "peak RSS, in-memory console" "$HELPER_RSS KiB" ""
printf '%-34s %-26s %s\n' "peak RSS, one $((BYTES / 4))-byte line" "$(pick peak_rss_kib "$WORK/view-long") KiB" "(End and a failed find)"
