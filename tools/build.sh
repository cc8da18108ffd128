#!/usr/bin/env bash
# Configures and builds the project into build/ (or $BUILD_DIR), warnings as
# errors. $BUILD_TYPE (default RelWithDebInfo) picks the build type; a new
# folder takes its compiler from $CXX; $CMAKE_ARGS adds configure options.
# $JOBS (default: every core) caps the parallel compiles. Arguments go to
# the build (for example --target escape_rooms).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DER_WERROR=ON \
  ${CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" "$@"
