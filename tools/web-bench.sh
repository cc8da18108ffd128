#!/usr/bin/env bash
# The browser build's figures (docs/performance.md): the gzipped download of
# the page, and 300 frames of the demo level under node against the native
# build, and the page's load time in headless Chromium (LOADS fresh loads,
# 9 unless told; tests/web/page_load.js). Needs build/ (tools/build.sh),
# build-web/ (tools/build-web.sh) and the page tests' playwright-core.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
WEB_DIR="${WEB_DIR:-$ROOT/build-web}"
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target demo_frames >/dev/null
cmake --build "$WEB_DIR" -j "${JOBS:-$(nproc)}" --target demo_frames escape_rooms_web >/dev/null
page="$WEB_DIR/page"
gz=0
for f in escape_rooms.wasm escape_rooms.js escape_rooms.data; do
  gz=$((gz + $(gzip -9 -c "$page/$f" | wc -c)))
done
echo "download (wasm + JS + the demo level's content), gzipped: $gz bytes"
for run in 1 2 3; do
  echo "native: $("$BUILD_DIR/app/demo_frames" "$ROOT/content")"
  echo "node:   $(node "$WEB_DIR/app/demo_frames.js" "$ROOT/content")"
done
NODE_PATH="${NODE_PATH:-$HOME/.cache/escape_rooms/web-tests/node_modules}" \
  node "$ROOT/tests/web/page_load.js" "${LOADS:-9}" "$page"
