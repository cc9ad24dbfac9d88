#!/usr/bin/env bash
# Sets up, builds the test preset (AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# every test, headless: first the whole test binary in one process, so a test that leaves shared
# state behind for a later one shows up, then every test alone under CTest. JOBS=N runs the build
# and CTest N jobs at a time; one per core when unset.
set -euo pipefail

root="$(realpath -- "${BASH_SOURCE[0]}")"
root="${root%/*/*}"
source "$root/tools/script_words.sh"
usage="usage: $script
Installs the packages the build needs that are missing (tools/setup.sh test), builds the test preset
(AddressSanitizer and UndefinedBehaviorSanitizer, in build-test/) and runs every test headless: the
whole test binary once in one process, then every test alone under CTest. The build and CTest run
as many jobs at once as there are cores; JOBS=N runs N."
answer_help "$usage" "$@"
# Refused before anything is installed.
if (($#)); then refuse "unknown argument ${1@Q}; it takes none (see $script --help)"; fi
check_jobs

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
"$root/tools/setup.sh" test
cd "$root/build-test"
# The whole-game runs play in forked children, so they cannot leave state behind: run them
# once, under CTest, rather than twice.
./orvante_tests --gtest_brief=1 --gtest_filter='-WholeGame*:*/WholeGame*'
cd "$root"
# The preset's own job count would stand; one given here replaces it.
ctest --preset test -j "${JOBS:-$(nproc)}"
