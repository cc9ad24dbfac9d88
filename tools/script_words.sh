# Sourced by the scripts in tools/: what each does with its words before it installs or builds
# anything. A word is quoted in a line as the shell would write it (${word@Q}), so one holding a
# newline or a terminal's control bytes keeps the line one line.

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
  echo "$1: $2" >&2
  exit 2
}
