#!/usr/bin/env bash
# Installs what the build needs and is not installed yet (Debian 12), then configures and
# builds one CMake preset: tools/setup.sh default|test|bench|fuzz
set -euo pipefail

preset="${1:-default}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libvorbis-dev libogg-dev
          libsquish-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core googletest)
# The fuzz targets need clang and its sanitizer and libFuzzer runtimes.
if [[ "$preset" == fuzz ]]; then packages+=(clang libclang-rt-14-dev); fi
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

cd "$root"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "${JOBS:-$(nproc)}"
