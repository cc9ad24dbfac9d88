#!/usr/bin/env bash
# Installs what the build needs and is not installed yet (Debian 12), then configures and
# builds one CMake preset: tools/setup.sh default|test|bench|fuzz
set -euo pipefail

presets=(default test bench fuzz)
usage="usage: tools/setup.sh [PRESET]
Installs the packages the build needs that are missing (Debian 12; apt-get, through sudo when not
root), then configures and builds one CMake preset: default (the game, in build/, the preset when
none is given), test (the tests, in build-test/), bench (build-bench/) or fuzz (build-fuzz/).
The build runs as many jobs at once as there are cores; JOBS=N runs N."

preset="${1:-default}"
if [[ "$preset" == --help || "$preset" == -h ]]; then
  echo "$usage"
  exit 0
fi
# Refused before anything is installed.
if [[ " ${presets[*]} " != *" $preset "* ]]; then
  echo "tools/setup.sh: unknown preset '$preset': the presets are ${presets[*]}" >&2
  exit 2
fi
# cmake and ctest take a JOBS they cannot read as one job, or as their own default, and say little.
if [[ -n "${JOBS:-}" && ! "$JOBS" =~ ^0*[1-9][0-9]*$ ]]; then
  echo "tools/setup.sh: JOBS is the number of jobs at once, 1 or more, not '$JOBS'" >&2
  exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libvorbis-dev libogg-dev
          libsquish-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core googletest)
# The fuzz targets need clang and its sanitizer and libFuzzer runtimes.
if [[ "$preset" == fuzz ]]; then packages+=(clang libclang-rt-14-dev); fi
# A few tests take a real X server from under the game, and act on its window as another program.
if [[ "$preset" == test ]]; then packages+=(xvfb libx11-dev); fi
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
