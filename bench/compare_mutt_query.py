#!/usr/bin/env python3
"""Times `pelmora --mutt-query` against `abook --mutt-query` as whole processes.

Usage: compare_mutt_query.py PELMORA DIR ABOOKRC
DIR holds contacts.dat and contacts.abook for the same contacts (written by the shared
generator, ../shared/perf/gen.py N DIR); contacts.dat is copied to DIR/Pelmora.dat. ABOOKRC is the
shared perf folder's abookrc.
Each query runs five times, the two programs interleaved; the medians and their ratio
are printed. Absolute times move with the machine's load, the ratio much less.
"""
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

QUERIES = ['kowalski', 'carol', 'example.org', 'xyzzyq']
RUNS = 5


def elapsed(command, cwd):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    pelmora, data, abookrc = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2]), sys.argv[3]
    shutil.copyfile(data / 'contacts.dat', data / 'Pelmora.dat')
    times = {}
    for _ in range(RUNS):
        for query in QUERIES:
            times.setdefault((query, 'pelmora'), []).append(elapsed([pelmora, '--mutt-query', query], data))
            times.setdefault((query, 'abook'), []).append(elapsed(
                ['abook', '-C', abookrc, '--datafile', 'contacts.abook', '--mutt-query', query], data))
    for query in QUERIES:
        ours = statistics.median(times[(query, 'pelmora')])
        theirs = statistics.median(times[(query, 'abook')])
        print(f'{query:12s} pelmora {ours * 1000:6.0f} ms  abook {theirs * 1000:6.0f} ms  ratio {ours / theirs:.2f}')


if __name__ == '__main__':
    main()
