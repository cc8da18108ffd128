#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/tools/install-deps.sh"
BUILD_DIR="$BUILD_DIR" "$ROOT/tools/build.sh"
export ER_LOG_QUIET=1
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)"
