# Sourced by the scripts (tools/ and bench/): what each does with its words and its JOBS before it
# installs or builds anything. A script finds this file, and its checkout, from its own real path
#   root="$(realpath -- "${BASH_SOURCE[0]}")"
#   root="${root%/*/*}"
# so it may be run through a link, from any folder. A word is quoted in a line as the shell would
# write it (${word@Q}), so one holding a newline or a terminal's control bytes keeps the line one line.

# The script as the user ran it (tools/play.sh, or ~/bin/play through a link), as the shell names a
# script in its own messages; quoted only when it holds a byte that is not printable.
script="$0"
if [[ "$script" == *[![:print:]]* ]]; then script="${script@Q}"; fi

# The usage on stdout, and the script ends with status 0, when any of the words is --help or -h.
answer_help() {
  local usage="$1" word
  shift
  for word in "$@"; do
    if [[ "$word" == --help || "$word" == -h ]]; then
      echo "$usage"
      exit 0
    fi
  done
}

# "SCRIPT: REASON" on stderr, one line, and the script ends with status 2, as a refused command
# line does.
refuse() {
  echo "$script: $1" >&2
  exit 2
}

# JOBS, when set and not empty, is how many jobs the build (and CTest) runs at once: a number from
# 1 to 4096, read in base 10 whatever its leading zeros (08 is 8, 010 is 10) and passed on so. cmake
# and ctest take a JOBS they cannot read as one job, or as their own default, and say little. make
# puts a token for every job into a pipe before it starts, and waits for good once the pipe is
# full: 65536 jobs fill one, and a user with many pipes open gets pipes of 4096 bytes.
check_jobs() {
  if [[ -z "${JOBS:-}" ]]; then return 0; fi
  if [[ ! "$JOBS" =~ ^0*[1-9][0-9]{0,3}$ ]] || ((10#$JOBS > 4096)); then
    refuse "JOBS is the number of jobs at once, from 1 to 4096, not ${JOBS@Q}"
  fi
  JOBS=$((10#$JOBS))
}
