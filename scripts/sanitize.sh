#!/usr/bin/env bash
# Builds everything into build-asan with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# the whole test suite there (warnings are errors); the end-to-end tests then drive the sanitized
# programs too. Then the command interpreter's tests, whose unpacking reads the archive on a
# second thread, run under ThreadSanitizer (build-tsan).
#
#   scripts/sanitize.sh              every test
#   scripts/sanitize.sh -R Fault     ctest options pass through
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKRX_SANITIZE=ON -DKRX_WERROR=ON >/dev/null
ninja -C "$build" -j2

# Any finding ends the process that made it, so its test fails. Settings already in the
# environment win (a CI container without ptrace needs detect_leaks=0).
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$build" --output-on-failure -j2 "$@"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKRX_SANITIZE_THREAD=ON \
  -DKRX_WERROR=ON >/dev/null
ninja -C build-tsan -j2 shell_tests demo
# Without address space randomisation, which some kernels set too wide for ThreadSanitizer. The
# tests that run the interpreter under strace are left out: they trace a program of their own.
KRX_BIN_DIR="$PWD/build-tsan/bin" \
  TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}" \
  setarch "$(uname -m)" -R build-tsan/bin/shell_tests --gtest_filter='-UnpackOrderTest.*' \
  --gtest_brief=1
