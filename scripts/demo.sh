#!/usr/bin/env bash
# Sets up what is missing, builds the programs (not the tests), and starts the installer on the
# demo distribution.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh" build
KRX_TESTS=OFF "$here/build.sh"
exec "$here/../demo/run-demo.sh" "$@"
