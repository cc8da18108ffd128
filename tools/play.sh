#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (in build-play/, or
# $BUILD_DIR), and starts it. Arguments go to the game (--help lists them).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-play}"
"$ROOT/tools/install-deps.sh" --play
BUILD_DIR="$BUILD_DIR" CMAKE_ARGS="-DER_BUILD_TESTS=OFF -DER_BUILD_BENCH=OFF -DER_BUILD_FUZZ=OFF" \
  "$ROOT/tools/build.sh" --target escape_rooms
exec "$BUILD_DIR/app/escape_rooms" "$@"
