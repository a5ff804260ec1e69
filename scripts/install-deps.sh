#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop game need, Emscripten and
# Chromium for the browser build and its tests, and the browser tests' one npm package
# (playwright-core, from tests/web/package-lock.json; it drives the system's Chromium and never
# downloads a browser). Idempotent: a machine that already has them is left alone.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config git
          libglfw3-dev libgles-dev libegl-dev libopenal-dev libgl1-mesa-dri libstb-dev
          nlohmann-json3-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth fonts-dejavu-core python3 fonttools
          clang libclang-rt-14-dev clang-format clang-tidy
          emscripten chromium)
here="$(cd "$(dirname "$0")/.." && pwd)"

# The browser tests' driver; without npm they are skipped with a message.
web_test_deps() {
  [ -d "$here/tests/web/node_modules/playwright-core" ] && return 0
  if ! command -v npm >/dev/null; then
    echo "npm not found: the browser tests will be skipped" >&2
    return 0
  fi
  (cd "$here/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  web_test_deps
  exit 0
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
web_test_deps
