#!/usr/bin/env bash
# Configures and builds the project into build/ (programs in build/bin, demo kit in build/demo).
# KRX_WERROR in the environment, when set, sets the CMake option of that name (scripts/test.sh
# builds with warnings as errors); otherwise build/ keeps what it was configured with.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  ${KRX_WERROR:+-DKRX_WERROR="$KRX_WERROR"} >/dev/null
ninja -C build "$@"
