#!/usr/bin/env bash
# Sets up, builds, makes the stand-in game folder in build/game (once, and again only when the
# generator has changed) and plays there.
set -euo pipefail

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
