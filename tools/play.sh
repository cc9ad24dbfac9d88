#!/usr/bin/env bash
# Sets up, builds, makes the stand-in game folder in game/ and plays.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh" default

game="$root/game"
mkdir -p "$game"
if [[ -x "$root/build/orvante-mkdata" ]]; then
  "$root/build/orvante-mkdata" "$game"
else
  echo "no stand-in data generator in this build yet: the game starts without its pictures and sounds"
fi
cd "$game"
exec "$root/build/orvante"
