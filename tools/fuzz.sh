#!/usr/bin/env bash
# Sets up and builds the fuzz preset, then runs every fuzz target for a while from its seed corpus:
#   tools/fuzz.sh [SECONDS_EACH] [TARGET...]     (default 20 s each, every target)
# A target that fails leaves its input in build-fuzz/fuzz-crashes/ and prints its bytes in hex.
# Once fixed, such an input is kept as tests/platform/fixtures/TARGET-what, which the build adds to
# that target's seeds, beside a test that runs it through the game's own code.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
shift || true
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The DXT decoder's OpenMP threads would spin on a busy machine instead of fuzzing.
export OMP_NUM_THREADS=1
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$root/tools/setup.sh" fuzz

build="$root/build-fuzz"
targets=("$@")
if ((${#targets[@]} == 0)); then
  for binary in "$build"/fuzz_*; do targets+=("$(basename "$binary" | sed 's/^fuzz_//')"); done
fi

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
