#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop game need. Idempotent: a
# machine that already has them is left alone (no apt-get call at all).
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config git
          libglfw3-dev libgles-dev libegl-dev libopenal-dev libgl1-mesa-dri libstb-dev
          nlohmann-json3-dev libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth fonts-dejavu-core
          clang libclang-rt-14-dev)
[ "${WITH_WEB:-0}" = 1 ] && packages+=(emscripten chromium)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
