#!/usr/bin/env bash
# Configures and builds the browser build with Debian's emscripten into
# build-web/ (or $WEB_DIR): the page in build-web/page/ and the test
# programs as wasm. Arguments go to the build (for example --target escape_rooms_web).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WEB_DIR="${WEB_DIR:-$ROOT/build-web}"
TOOLCHAIN="${EMSCRIPTEN_ROOT:-/usr/share/emscripten}/cmake/Modules/Platform/Emscripten.cmake"
# CTest runs the wasm programs under plain node (emcmake's runner adds a flag
# that node 20 refuses).
cmake -S "$ROOT" -B "$WEB_DIR" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DCMAKE_BUILD_TYPE=Release -DER_WERROR=ON ${WEB_CMAKE_ARGS:-} >/dev/null
cmake --build "$WEB_DIR" -j "${JOBS:-$(nproc)}" "$@"
