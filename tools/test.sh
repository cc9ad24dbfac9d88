#!/usr/bin/env bash
# Sets up, builds the test preset (AddressSanitizer and UndefinedBehaviorSanitizer) and runs every
# test headless, in three phases, each named in the log as it starts: the set-up and build; the whole
# test binary in one process, so a test that leaves shared state behind for a later one shows up;
# every test alone under CTest. CTest runs even when the one-process run failed, so that the verdict
# tells a test that fails alone from one that fails only after others. The log ends with that
# verdict, which a reader sees last: each phase passed, failed (with the failed tests' names) or not
# run. The status is 1 when anything failed. JOBS=N runs the build and CTest N jobs at a time; one
# per core when unset.
set -euo pipefail

root="$(realpath -- "${BASH_SOURCE[0]}")"
root="${root%/*/*}"
source "$root/tools/script_words.sh"
usage="usage: $script
Installs the packages the build needs that are missing (tools/setup.sh test), builds the test preset
(AddressSanitizer and UndefinedBehaviorSanitizer, in build-test/) and runs every test headless: the
whole test binary once in one process, then every test alone under CTest, which runs even when the
first run failed. The log says which phase runs and ends with a verdict: each phase passed, failed
(with the failed tests' names) or not run; the status is 1 when anything failed. The build and CTest
run as many jobs at once as there are cores; JOBS=N runs N."
answer_help "$usage" "$@"
# Refused before anything is installed.
if (($#)); then refuse "unknown argument ${1@Q}; it takes none (see $script --help)"; fi
check_jobs

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
build="$root/build-test"
# Where each run names its failed tests: gtest's report, CTest's list for --rerun-failed. Both are
# removed before their run, so that one left by an earlier run is never read.
report="$build/one-process.xml"
ctestFailed="$build/Testing/Temporary/LastTestsFailed.log"

phase() {
  echo "==== $script: $1"
}

# The failed tests in a gtest XML report, as Suite.Name, one a line.
failed_in_report() {
  awk '/^ *<testcase / {
         name = suite = ""
         if (match($0, / name="[^"]*"/)) name = substr($0, RSTART + 7, RLENGTH - 8)
         if (match($0, / classname="[^"]*"/)) suite = substr($0, RSTART + 12, RLENGTH - 13)
         current = suite "." name
       }
       /^ *<failure / && current != "" && !(current in seen) { seen[current] = 1; print current }' "$1"
}

# The verdict's line for a phase that ended with `status`, given the names of the tests it failed
# (one a line; empty when it named none) and what to say of a failure that names none.
verdict_line() {
  local title="$1" status="$2" names="$3" unnamed="$4"
  if ((status == 0)); then
    echo "$title: passed"
  elif [[ -n "$names" ]]; then
    echo "$title: FAILED (status $status); the tests that failed:"
  else
    echo "$title: FAILED (status $status), $unnamed"
  fi
}

buildStatus=0
oneStatus=-1
ctestStatus=-1
oneFailed=""
ctestFailedNames=""

phase "phase 1 of 3, set-up and build (tools/setup.sh test)"
"$root/tools/setup.sh" test || buildStatus=$?

if ((buildStatus == 0)); then
  phase "phase 2 of 3, the whole test binary in one process (build-test/orvante_tests)"
  rm -f "$report"
  cd "$build"
  oneStatus=0
  # The whole-game runs play in forked children, so they cannot leave state behind: run them
  # once, under CTest, rather than twice.
  ./orvante_tests --gtest_brief=1 --gtest_filter='-WholeGame*:*/WholeGame*' --gtest_output="xml:$report" ||
    oneStatus=$?
  cd "$root"
  if [[ -f "$report" ]]; then oneFailed="$(failed_in_report "$report")"; fi

  phase "phase 3 of 3, every test alone under CTest"
  rm -f "$ctestFailed"
  ctestStatus=0
  # The preset's own job count would stand; one given here replaces it.
  ctest --preset test -j "${JOBS:-$(nproc)}" || ctestStatus=$?
  if [[ -f "$ctestFailed" ]]; then ctestFailedNames="$(sed 's/^[0-9]*://' "$ctestFailed")"; fi
fi

phase "verdict"
verdict_line "set-up and build" "$buildStatus" "" "so no test ran: see its lines above"
if ((oneStatus < 0)); then
  echo "one process: not run"
else
  if [[ -f "$report" ]]; then
    unnamed="though no test failed: see the end of its output above"
  else
    unnamed="before it wrote its report: see the end of its output above"
  fi
  verdict_line "one process" "$oneStatus" "$oneFailed" "$unnamed"
  if [[ -n "$oneFailed" ]]; then
    while IFS= read -r name; do
      if ((ctestStatus >= 0)) && ! grep -qxF -- "$name" <<<"$ctestFailedNames"; then
        echo "  $name (passed alone under CTest)"
      else
        echo "  $name"
      fi
    done <<<"$oneFailed"
  fi
fi
if ((ctestStatus < 0)); then
  echo "CTest: not run"
else
  verdict_line "CTest" "$ctestStatus" "$ctestFailedNames" "though it named no failed test: see its lines above"
  if [[ -n "$ctestFailedNames" ]]; then sed 's/^/  /' <<<"$ctestFailedNames"; fi
fi
if ((buildStatus != 0 || oneStatus != 0 || ctestStatus != 0)); then
  echo "$script: FAILED"
  exit 1
fi
echo "$script: every test passed"
