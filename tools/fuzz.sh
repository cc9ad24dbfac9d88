#!/usr/bin/env bash
# Sets up and builds the fuzz preset, then runs every fuzz target for a while from its seed corpus:
#   tools/fuzz.sh [SECONDS] [TARGET...]     (default 20 s each, every target)
# A target that fails leaves its input in build-fuzz/fuzz-crashes/ and prints its bytes in hex.
# Once fixed, such an input is kept as tests/platform/fixtures/TARGET-what, which the build adds to
# that target's seeds, beside a test that runs it through the game's own code.
set -euo pipefail

root="$(realpath -- "${BASH_SOURCE[0]}")"
root="${root%/*/*}"
source "$root/tools/script_words.sh"
# The targets, one for each file reader, as the build makes them from fuzz/*_fuzz.cpp.
known=()
for file in "$root"/fuzz/*_fuzz.cpp; do
  name="$(basename "$file")"
  known+=("${name%_fuzz.cpp}")
done
usage="usage: $script [SECONDS] [TARGET...]
Installs the packages the fuzz build needs that are missing (tools/setup.sh fuzz), builds the fuzz
preset (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, in build-fuzz/) and runs
each fuzz target for SECONDS (20 when not given; a whole number, 1 or more) from its seed corpus, or
only the TARGETs named: ${known[*]}.
A failing input is kept in build-fuzz/fuzz-crashes/ and printed in hex. The build runs as many jobs
at once as there are cores; JOBS=N runs N."
answer_help "$usage" "$@"
# Refused before anything is installed. libFuzzer would read seconds it cannot parse, or too many to
# hold, as 0: no limit at all.
seconds=20
if (($#)); then
  seconds="$1"
  shift
fi
if [[ ! "$seconds" =~ ^0*[1-9][0-9]{0,8}$ ]]; then
  refuse "SECONDS is a whole number from 1 to 999999999, not ${seconds@Q} (see $script --help)"
fi
seconds=$((10#$seconds))
for target in "$@"; do
  found=0
  for name in "${known[@]}"; do [[ "$target" == "$name" ]] && found=1; done
  if ((!found)); then refuse "unknown target ${target@Q}: the targets are ${known[*]}"; fi
done
check_jobs
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The DXT decoder's OpenMP threads would spin on a busy machine instead of fuzzing.
export OMP_NUM_THREADS=1
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$root/tools/setup.sh" fuzz

build="$root/build-fuzz"
targets=("$@")
if ((${#targets[@]} == 0)); then targets=("${known[@]}"); fi

mkdir -p "$build/fuzz-crashes"
passed=0
failed=0
for target in "${targets[@]}"; do
  # Inputs found along the way go to a work corpus; the seeds stay as the build made them.
  corpus="$build/fuzz-corpus/$target"
  log="$build/fuzz-logs/$target.log"
  mkdir -p "$corpus" "$(dirname "$log")"
  # The suppressed leak is told by a frame inside libvorbisfile, which keeps no frame pointers.
  unwind=""
  if [[ "$target" == ogg || "$target" == sound ]]; then unwind="fast_unwind_on_malloc=0"; fi
  # A WAV reaches the longest sound decoded whole only at about 300 KB (8-bit mono at the lowest
  # rate read); other targets take libFuzzer's length, from their seeds.
  options=()
  if [[ "$target" == wav ]]; then options+=(-max_len=524288); fi
  if ASAN_OPTIONS="${unwind}${ASAN_OPTIONS:+:$ASAN_OPTIONS}" "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       ${options[@]+"${options[@]}"} -artifact_prefix="$build/fuzz-crashes/$target-" "$corpus" "$build/fuzz-seeds/$target" >"$log" 2>&1; then
    echo "fuzz $target: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1)"
    passed=$((passed + 1))
  else
    echo "fuzz $target: FAILED"
    grep -vE '^#[0-9]+\s' "$log" | tail -60
    for input in $(grep -oE "Test unit written to \S+" "$log" | sed 's/Test unit written to //'); do
      echo "reproducer $input ($(stat -c %s "$input") bytes), in hex:"
      od -An -tx1 -v "$input"
    done
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
