#!/usr/bin/env bash
# Installs what is missing, builds in four folders, and runs the tests in three:
#   build/           g++, RelWithDebInfo: every test, the fuzz runs, the benchmarks built;
#   build-sanitize/  clang++, Debug, with AddressSanitizer and UBSan, the libraries
#                    shared: every test again;
#   build-release/   g++, Release: the libraries, programs, tools and benchmarks
#                    built, nothing run (the optimiser's warnings differ: every
#                    build type must build); not the tests, whose sources build
#                    at -Og as in build/;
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

current_step=""
step() { current_step="$*"; printf '\n== %s (%d s in)\n' "$*" "$SECONDS"; }

# Work that runs beside the builds: each folder's tests while the next folder
# builds, and the whole browser build beside the native ones (a build's last
# minutes and a test run's slow tail leave cores idle). Each job's output
# goes to a log in its folder, printed in order once all have ended.
jobs_pids=()
jobs_logs=()
in_background() { # log command...
  local log="$1"; shift
  mkdir -p "$(dirname "$log")"
  ("$@") >"$log" 2>&1 &
  jobs_pids+=("$!")
  jobs_logs+=("$log")
}
ctest_in() { # folder [VAR=value...]
  local dir="$1"; shift
  (cd "$dir" && env "$@" ctest --output-on-failure -j "$JOBS")
}
web_build_and_tests() {
  WEB_DIR="$WEB_DIR" "$ROOT/tools/build-web.sh" && ctest_in "$WEB_DIR"
}

# Waits for the background work started so far and prints its output; sets $failed.
# The logs run to thousands of lines, so what failed is repeated at the very end.
failed=0
finish_background() {
  local i status failed_logs=()
  for i in "${!jobs_pids[@]}"; do
    status=0
    wait "${jobs_pids[$i]}" || status=$?
    printf '\n== %s (%s)\n' "${jobs_logs[$i]}" "$([ "$status" = 0 ] && echo passed || echo FAILED)"
    cat "${jobs_logs[$i]}"
    if [ "$status" != 0 ]; then
      failed=1
      failed_logs+=("${jobs_logs[$i]}")
    fi
  done
  for i in "${failed_logs[@]}"; do
    printf '\n== FAILED: %s; its failing lines:\n' "$i"
    grep -E -i -A3 '(\*\*\*|\(Failed\)|Timeout|\[  FAILED  \]|\[ FAIL \]|error:|failed|Error [0-9])' "$i" \
      | grep -v -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' | tail -n 80 || true
    printf -- '-- its last lines:\n'
    tail -n 15 "$i"
  done
}
# A build in the foreground, its output kept in a log too.
build_log=""
build_in() { # log command...
  build_log="$1"; shift
  mkdir -p "$(dirname "$build_log")"
  "$@" 2>&1 | tee "$build_log"
  build_log=""
}
# A build that fails still shows the work that was running, then names itself
# and its errors.
build_failed() {
  local status=$1
  finish_background
  printf '\n== FAILED: %s (exit %s)\n' "$current_step" "$status"
  [ -z "$build_log" ] || grep -E -i -A3 '(error|FAILED:)' "$build_log" | tail -n 60 || true
}
trap 'build_failed $?' EXIT

step "emscripten build and its tests (wasm under node, the page in headless Chromium) start beside the rest"
in_background "$WEB_DIR/ci-build-and-tests.log" web_build_and_tests

step "g++ build; its tests start"
build_in "$BUILD_DIR/ci-build.log" env BUILD_DIR="$BUILD_DIR" "$ROOT/tools/build.sh"
in_background "$BUILD_DIR/ci-tests.log" ctest_in "$BUILD_DIR"

step "clang++ build with AddressSanitizer and UBSan; its tests start"
# Debug: assertions on, and unoptimised code builds in half the time. Shared
# libraries: the instrumented test programs would otherwise each carry a copy
# of every library they link (8 GB of the folder's 11).
build_in "$SANITIZE_DIR/ci-build.log" env CXX=clang++ BUILD_TYPE=Debug BUILD_DIR="$SANITIZE_DIR" \
  CMAKE_ARGS="-DER_SANITIZE=ON -DER_SHARED_LIBS=ON -DER_BUILD_BENCH=OFF -DER_BUILD_FUZZ=OFF" "$ROOT/tools/build.sh"
in_background "$SANITIZE_DIR/ci-tests.log" ctest_in "$SANITIZE_DIR" ASAN_OPTIONS="detect_leaks=1" \
  LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

step "g++ Release build"
# The test programs' own sources compile at -Og in both g++ folders, so
# build/ has already shown their warnings.
build_in "$RELEASE_DIR/ci-build.log" env BUILD_TYPE=Release BUILD_DIR="$RELEASE_DIR" \
  CMAKE_ARGS="-DER_BUILD_FUZZ=OFF -DER_BUILD_TESTS=OFF" "$ROOT/tools/build.sh"

step "waiting for the browser build and the tests"
trap - EXIT
finish_background
step "done"
exit "$failed"
