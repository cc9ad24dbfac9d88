#!/usr/bin/env bash
# Pictures of every stage from two builds of orvante-headless, compared byte for byte, so a
# change to the drawing code can be shown to leave every pixel as it was.
#   bench/compare_stage_shots.sh OLD_HEADLESS NEW_HEADLESS GAME_FOLDER
# Each build plays in its own copy of the game folder (the results screen writes scores).
# Fire is pressed and let go in turn, which steps through the scenes before play.
# The status is cmp's: 0 the same, 1 different, 2 trouble (nothing could be compared).
set -euo pipefail
# Any step that fails unexpectedly (a copy of the game folder, say, after its own line) is trouble.
trap 'exit 2' ERR

root="$(realpath -- "${BASH_SOURCE[0]}")"
root="${root%/*/*}"
source "$root/tools/script_words.sh"
synopsis="$script OLD_HEADLESS NEW_HEADLESS GAME_FOLDER"
usage="usage: $synopsis
Plays stages 1 to 6 with two builds of orvante-headless, each in a copy of GAME_FOLDER (a game
folder, as orvante-mkdata writes one), and compares their pictures of frames 400, 800 and 1200 and
their statistics lines byte for byte, a line for each file: same or DIFFERS. Exit status 0 when
every file is the same, 1 when one differs, 2 when nothing could be compared: a wrong command line,
a build that cannot be run, or a run that failed (its last lines are shown)."
answer_help "$usage" "$@"
if (($# != 3)); then refuse "it takes three words, not $# (usage: $synopsis)"; fi

# A build that cannot be run is named before anything is copied or run.
check_program() {
  local name="$1" path="$2"
  if [[ -d "$path" ]]; then
    refuse "cannot run $name ${path@Q}: it is a folder"
  elif [[ ! -e "$path" ]]; then
    refuse "cannot run $name ${path@Q}: No such file or directory"
  elif [[ ! -x "$path" ]]; then
    refuse "cannot run $name ${path@Q}: Permission denied"
  fi
}
check_program OLD_HEADLESS "$1"
check_program NEW_HEADLESS "$2"
if [[ ! -d "$3" ]]; then refuse "GAME_FOLDER ${3@Q} is not a folder"; fi
old="$(realpath -- "$1")" new="$(realpath -- "$2")" game="$(realpath -- "$3")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for frame in $(seq 1 8 1300); do printf '%d z\n%d\n' "$frame" "$((frame + 4))"; done >"$work/keys.txt"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
differ=0
for stage in 1 2 3 4 5 6; do
  for build in old new; do
    rm -rf "$work/$build" && cp -r "$game" "$work/$build"
    binary="$old"; [[ $build == new ]] && binary="$new"
    status=0
    (cd "$work/$build" && exec "$binary" --start "normal:normal:$stage" --input "$work/keys.txt" --frames 1201 \
      --shot 400:a.png --shot 800:b.png --shot 1200:c.png --statdump stats.txt >/dev/null 2>"$work/$build.err") ||
      status=$?
    # Status 1 names a picture not written, as one of a frame after the game ended; anything else, or
    # no statistics at all (not a game folder), is a run that failed, and nothing it made is compared.
    why=""
    if ((status > 1)); then
      why="failed (status $status)"
    elif [[ ! -s "$work/$build/stats.txt" ]]; then
      why="wrote no statistics (status $status)"
    fi
    if [[ -n "$why" ]]; then
      echo "$script: stage $stage: ${binary@Q} $why" >&2
      tail -n 5 "$work/$build.err" | sed 's/^/  /' >&2
      exit 2
    fi
  done
  for file in a.png b.png c.png stats.txt; do
    if [[ ! -e "$work/old/$file" && ! -e "$work/new/$file" ]]; then continue; fi
    if cmp -s "$work/old/$file" "$work/new/$file"; then
      echo "stage $stage $file same"
    else
      echo "stage $stage $file DIFFERS"
      differ=1
    fi
  done
done
exit "$differ"
