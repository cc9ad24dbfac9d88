#!/usr/bin/env bash
# Sets up, builds, makes the stand-in game folder in build/game (once, and again only when the
# generator has changed) and plays there.
set -euo pipefail

if [[ "${1:-}" == --help || "${1:-}" == -h ]]; then
  echo "usage: tools/play.sh
Installs what the build needs and builds the game (tools/setup.sh default; JOBS=N limits the build
to N jobs at once), writes the stand-in game folder build/game/ with orvante-mkdata (once, and again
only when the generator has changed) and starts the game there. At start-up the game asks whether
to run in full screen; any other answer than yes opens a resizable window."
  exit 0
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh" default

game="$root/build/game"
stamp="$game/.generated"
mkdir -p "$game"
if [[ ! -f "$stamp" || "$root/build/orvante-mkdata" -nt "$stamp" ]]; then
  "$root/build/orvante-mkdata" "$game"
  touch "$stamp"
fi
cd "$game"
exec "$root/build/orvante"
