#!/usr/bin/env bash
# Installs what is missing, builds in four folders, and runs every test twice:
#   build/           g++, RelWithDebInfo: every test, the fuzz runs, the benchmarks built;
#   build-sanitize/  clang++, Debug, with AddressSanitizer and UBSan: every test again;
#   build-release/, build-minsizerel/  g++, Release and MinSizeRel: everything
#                    built, nothing run (every build type builds).
# $BUILD_DIR, $SANITIZE_DIR, $RELEASE_DIR and $MINSIZE_DIR move the folders.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SANITIZE_DIR="${SANITIZE_DIR:-$ROOT/build-sanitize}"
RELEASE_DIR="${RELEASE_DIR:-$ROOT/build-release}"
MINSIZE_DIR="${MINSIZE_DIR:-$ROOT/build-minsizerel}"
"$ROOT/tools/install-deps.sh"
export ER_LOG_QUIET=1
JOBS="$(nproc)"

step() { printf '\n== %s (%d s in)\n' "$*" "$SECONDS"; }

step "g++ build and tests"
BUILD_DIR="$BUILD_DIR" "$ROOT/tools/build.sh"
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$JOBS")

step "clang++ build with AddressSanitizer and UBSan, and tests"
# Debug: assertions on, and unoptimised code builds in half the time.
CXX=clang++ BUILD_TYPE=Debug BUILD_DIR="$SANITIZE_DIR" \
  CMAKE_ARGS="-DER_SANITIZE=ON -DER_BUILD_BENCH=OFF -DER_BUILD_FUZZ=OFF" "$ROOT/tools/build.sh"
(
  cd "$SANITIZE_DIR"
  export ASAN_OPTIONS="detect_leaks=1"
  export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --output-on-failure -j "$JOBS"
)

step "g++ Release and MinSizeRel builds, side by side"
# Optimised builds see warnings the others do not; each folder keeps its log.
optimised_build() {
  mkdir -p "$2"
  BUILD_TYPE="$1" BUILD_DIR="$2" CMAKE_ARGS="-DER_BUILD_FUZZ=OFF" "$ROOT/tools/build.sh" >"$2/build.log" 2>&1 ||
    { cat "$2/build.log"; echo "the $1 build failed"; return 1; }
}
optimised_build Release "$RELEASE_DIR" &
release=$!
optimised_build MinSizeRel "$MINSIZE_DIR" &
minsize=$!
failed=0
wait "$release" || failed=1
wait "$minsize" || failed=1
step "done"
exit "$failed"
