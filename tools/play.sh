#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/tools/install-deps.sh"
BUILD_DIR="$BUILD_DIR" "$ROOT/tools/build.sh"
exec "$BUILD_DIR/app/escape_rooms" "$@"
