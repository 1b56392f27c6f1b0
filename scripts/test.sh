#!/usr/bin/env bash
# Sets up what is missing, checks that clang-format would change nothing, builds with warnings as
# errors, and runs every test: a short run of each fuzz target, the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan), and the whole suite on the
# ordinary build (build). ctest options, if any, apply to the last.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh" test
"$here/format-check.sh"
KRX_TESTS=ON KRX_WERROR=ON "$here/build.sh"
FUZZ_SECONDS="${FUZZ_SECONDS:-5}" "$here/fuzz.sh"
"$here/sanitize.sh"
cd "$here/.."
ctest --test-dir build --output-on-failure -j2 "$@"
