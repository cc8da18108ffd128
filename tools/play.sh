#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (in build-play/, or
# $BUILD_DIR), and starts it. Arguments go to the game (--help lists them).
# With --web it builds the browser build instead (build-web/) and serves its
# page on 127.0.0.1 ($PORT, 8080).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--web" ]; then
  "$ROOT/tools/install-deps.sh" --web
  "$ROOT/tools/build-web.sh" --target escape_rooms_web
  exec node "$ROOT/tools/serve-web.js" "${WEB_DIR:-$ROOT/build-web}/page" "${PORT:-8080}"
fi
BUILD_DIR="${BUILD_DIR:-$ROOT/build-play}"
"$ROOT/tools/install-deps.sh" --play
BUILD_DIR="$BUILD_DIR" CMAKE_ARGS="-DER_BUILD_TESTS=OFF -DER_BUILD_BENCH=OFF -DER_BUILD_FUZZ=OFF" \
  "$ROOT/tools/build.sh" --target escape_rooms
exec "$BUILD_DIR/app/escape_rooms" "$@"
