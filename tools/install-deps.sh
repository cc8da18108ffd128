#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing;
# with --play only those that building and playing the game need; with
# --web (also implied by the full set) the browser build's: emscripten,
# binaryen, node-acorn, googletest (its sources), chromium, and
# playwright-core from npm (in ~/.cache/escape_rooms/web-tests).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache
  nlohmann-json3-dev
  libsqlite3-dev libcurl4-openssl-dev libpng-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
)
if [ "${1:-}" != "--play" ]; then
  PACKAGES+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    mono-mcs mono-runtime
    clang libclang-rt-dev
    xvfb
  )
fi
WEB_PACKAGES=(emscripten binaryen node-acorn googletest chromium fonts-dejavu-core nlohmann-json3-dev)
case "${1:-}" in
  --play) ;;
  --web) PACKAGES=("${WEB_PACKAGES[@]}") ;;
  *) PACKAGES+=("${WEB_PACKAGES[@]}") ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# playwright-core drives Debian's chromium in the page tests.
if [ -z "${1:-}" ]; then
  WEB_TESTS="${HOME}/.cache/escape_rooms/web-tests"
  if ! command -v npm >/dev/null; then  # a node of its own may bring its npm
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq npm
  fi
  if [ ! -f "$WEB_TESTS/node_modules/playwright-core/package.json" ]; then
    echo "Installing playwright-core into $WEB_TESTS"
    npm install --no-audit --no-fund --prefix "$WEB_TESTS" playwright-core@1.65.1 >/dev/null
  fi
fi
