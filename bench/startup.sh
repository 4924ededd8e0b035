#!/usr/bin/env bash
# Start-up to a shown window beside abook loading the same contacts, in one
# hyperfine run (interleaved warm runs), plus the resident memory at the shown
# window. Usage: bench/startup.sh BUILD_DIR N [RUNS] [BEFORE]
# BEFORE, another bench_app_startup (say, of the commit before a change), joins
# the same run so that the two are compared under the same load.
# The contacts come from ../shared/perf/gen.py; the window uses Qt's offscreen
# platform and a throwaway settings directory.
set -euo pipefail
build="$(cd "$1" && pwd)"
count="$2"
runs="${3:-10}"
before="${4:-}"
gen="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/shared/perf"
[ -f "$gen/gen.py" ] || gen=/work/shared/perf
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$gen/gen.py" "$count" "$work/data" >/dev/null
mkdir -p "$work/run" "$work/config"
cp "$work/data/contacts.dat" "$work/run/Pelmora.dat"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config"
cd "$work/run"
for _ in 1 2 3; do "$build/bench/bench_app_startup"; done
if [ -n "$before" ]; then
    before="$(cd "$(dirname "$before")" && pwd)/$(basename "$before")"
    for _ in 1 2 3; do "$before"; done
fi
hyperfine -N --warmup 2 --runs "$runs" --export-json "$work/times.json" \
    -n pelmora "$build/bench/bench_app_startup" \
    ${before:+-n before "$before"} \
    -n abook "abook -C $gen/abookrc --convert --informat abook --infile $work/data/contacts.abook --outformat custom --outformatstr {name}" \
    >/dev/null
python3 - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
p, a = r["pelmora"], r["abook"]
print(f'pelmora {p["mean"]*1000:.0f} ms (median {p["median"]*1000:.0f}), '
      f'abook {a["mean"]*1000:.0f} ms (median {a["median"]*1000:.0f}), '
      f'ratio {p["mean"]/a["mean"]:.2f} (medians {p["median"]/a["median"]:.2f})')
if "before" in r:
    b = r["before"]
    print(f'before {b["mean"]*1000:.0f} ms (median {b["median"]*1000:.0f}), '
          f'ratio to abook {b["mean"]/a["mean"]:.2f} (medians {b["median"]/a["median"]:.2f})')
PY
