#!/usr/bin/env bash
# Configures and builds the project into build/ (programs in build/bin, demo kit in build/demo).
# KRX_TESTS and KRX_WERROR in the environment, when set, set the CMake options of those names
# (scripts/test.sh builds the tests with warnings as errors; scripts/demo.sh leaves the tests out);
# otherwise build/ keeps what it was configured with.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  ${KRX_TESTS:+-DKRX_TESTS="$KRX_TESTS"} ${KRX_WERROR:+-DKRX_WERROR="$KRX_WERROR"} >/dev/null
ninja -C build "$@"
