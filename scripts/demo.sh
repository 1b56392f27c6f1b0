#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the installer on the demo distribution.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
"$here/build.sh"
exec "$here/../demo/run-demo.sh" "$@"
