#!/usr/bin/env bash
# Brings the translation catalogues in translations/ up to date with the texts of
# the program (new texts are added unfinished, vanished ones marked obsolete).
# Run after changing user-visible texts, then translate the new entries with
# Qt Linguist (linguist translations/pelmora_it.ts) or any .ts editor.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
"$lupdate" -locations none -no-obsolete src res -ts translations/pelmora_it.ts
