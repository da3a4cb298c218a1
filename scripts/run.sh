#!/usr/bin/env bash
# Installs what is needed, builds, and starts Lumora on the bundled default picture.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
cd build
exec ./lumora "$@"
