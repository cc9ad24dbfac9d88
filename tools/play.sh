#!/usr/bin/env bash
# Sets up, builds, makes the stand-in game folder in build/game (once, and again only when the
# generator has changed) and plays there.
set -euo pipefail

# The checkout is found from the script's real path, so a link to it (~/bin/play) works from anywhere.
root="$(realpath -- "${BASH_SOURCE[0]}")"
root="${root%/*/*}"
source "$root/tools/script_words.sh"
usage="usage: $script
Installs what the build needs and builds the game (tools/setup.sh default; JOBS=N limits the build
to N jobs at once), writes the stand-in game folder build/game/ with orvante-mkdata (once, and again
only when the generator has changed) and starts the game there; it keeps its high scores, options
and saved replays in that folder. At start-up the game asks whether to run in full screen; any other
answer than yes opens a resizable window."
answer_help "$usage" "$@"
# Refused before anything is installed.
if (($#)); then refuse "unknown argument ${1@Q}; it takes none (see $script --help)"; fi
check_jobs

"$root/tools/setup.sh" default

game="$root/build/game"
stamp="$game/.generated"
mkdir -p "$game"
if [[ ! -f "$stamp" || "$root/build/orvante-mkdata" -nt "$stamp" ]]; then
  # Marked made only when the generator finished: one that failed or was stopped (Ctrl-C) runs
  # again next time, and the game does not start on a folder it left unfinished.
  "$root/build/orvante-mkdata" "$game" || exit
  touch "$stamp"
fi
cd "$game"
exec "$root/build/orvante"
