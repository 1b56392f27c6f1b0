#!/usr/bin/env bash
# Configures and builds the project into build/ (programs in build/bin, demo kit in build/demo).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build "$@"
