#!/usr/bin/env bash
# Installs what is missing, builds Pelmora and starts it in the current directory,
# where it keeps its data file Pelmora.dat. Arguments go to the program ("/tray").
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" --target pelmora
exec "$root/build/pelmora" "$@"
