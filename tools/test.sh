#!/usr/bin/env bash
# Sets up, builds the test preset (AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# every test, headless.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
"$root/tools/setup.sh" test
cd "$root"
ctest --preset test
