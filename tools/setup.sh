#!/usr/bin/env bash
# Installs what the build needs and is not installed yet (Debian 12), then configures and
# builds one CMake preset: tools/setup.sh default|test|bench|fuzz
set -euo pipefail

root="$(realpath -- "${BASH_SOURCE[0]}")"
root="${root%/*/*}"
source "$root/tools/script_words.sh"
presets=(default test bench fuzz)
usage="usage: $script [PRESET]
Installs the packages the build needs that are missing (Debian 12; apt-get, through sudo when not
root), then configures and builds one CMake preset: default (the game, in build/, the preset when
none is given), test (the tests, in build-test/), bench (build-bench/) or fuzz (build-fuzz/).
The build runs as many jobs at once as there are cores; JOBS=N runs N."

answer_help "$usage" "$@"
# Refused before anything is installed.
if (($# > 1)); then
  refuse "unknown argument ${2@Q}; it takes one preset at most (see $script --help)"
fi
preset="${1-default}"
found=0
for name in "${presets[@]}"; do [[ "$preset" == "$name" ]] && found=1; done
if ((!found)); then refuse "unknown preset ${preset@Q}: the presets are ${presets[*]}"; fi
check_jobs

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
