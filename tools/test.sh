#!/usr/bin/env bash
# Installs what is missing, builds in four folders, and runs the tests in three:
#   build/           g++, RelWithDebInfo: every test, the fuzz runs, the benchmarks built;
#   build-sanitize/  clang++, Debug, with AddressSanitizer and UBSan, the libraries
#                    shared: every test again;
#   build-release/   g++, Release: everything built, nothing run (the optimiser's
#                    warnings differ: every build type must build);
#   build-web/       emscripten: the engine, level and puzzle tests as wasm under
#                    node, and the page in headless Chromium.
# $BUILD_DIR, $SANITIZE_DIR, $RELEASE_DIR and $WEB_DIR move the folders.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SANITIZE_DIR="${SANITIZE_DIR:-$ROOT/build-sanitize}"
RELEASE_DIR="${RELEASE_DIR:-$ROOT/build-release}"
WEB_DIR="${WEB_DIR:-$ROOT/build-web}"
"$ROOT/tools/install-deps.sh"
export ER_LOG_QUIET=1
JOBS="${JOBS:-$(nproc)}"

step() { printf '\n== %s (%d s in)\n' "$*" "$SECONDS"; }

step "g++ build and tests"
BUILD_DIR="$BUILD_DIR" "$ROOT/tools/build.sh"
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS")

step "emscripten build: tests as wasm under node, the page in headless Chromium"
WEB_DIR="$WEB_DIR" "$ROOT/tools/build-web.sh"
(cd "$WEB_DIR" && ctest --output-on-failure -j "$JOBS")

step "clang++ build with AddressSanitizer and UBSan, and tests"
# Debug: assertions on, and unoptimised code builds in half the time. Shared
# libraries: the instrumented test programs would otherwise each carry a copy
# of every library they link (8 GB of the folder's 11).
CXX=clang++ BUILD_TYPE=Debug BUILD_DIR="$SANITIZE_DIR" \
  CMAKE_ARGS="-DER_SANITIZE=ON -DER_SHARED_LIBS=ON -DER_BUILD_BENCH=OFF -DER_BUILD_FUZZ=OFF" "$ROOT/tools/build.sh"
(
  cd "$SANITIZE_DIR"
  export ASAN_OPTIONS="detect_leaks=1"
  export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --output-on-failure -j "$JOBS"
)

step "g++ Release build"
BUILD_TYPE=Release BUILD_DIR="$RELEASE_DIR" CMAKE_ARGS="-DER_BUILD_FUZZ=OFF" "$ROOT/tools/build.sh"
step "done"
