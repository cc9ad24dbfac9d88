#!/usr/bin/env bash
# Pictures of every stage from two builds of orvante-headless, compared byte for byte, so a
# change to the drawing code can be shown to leave every pixel as it was.
#   bench/compare_stage_shots.sh OLD_HEADLESS NEW_HEADLESS GAME_FOLDER
# Each build plays in its own copy of the game folder (the results screen writes scores).
# Fire is pressed and let go in turn, which steps through the scenes before play.
set -euo pipefail
old="$(realpath "$1")" new="$(realpath "$2")" game="$(realpath "$3")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for frame in $(seq 1 8 1300); do printf '%d z\n%d\n' "$frame" "$((frame + 4))"; done >"$work/keys.txt"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
differ=0
for stage in 1 2 3 4 5 6; do
  for build in old new; do
    rm -rf "$work/$build" && cp -r "$game" "$work/$build"
    binary="$old"; [[ $build == new ]] && binary="$new"
    (cd "$work/$build" && "$binary" --start "normal:normal:$stage" --input "$work/keys.txt" --frames 1201 \
      --shot 400:a.png --shot 800:b.png --shot 1200:c.png --statdump stats.txt >/dev/null 2>&1)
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
