#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
# Whole-process cost of `kmfm-list --json` over a folder of missions (5,000 by
# default) against `cat` of the same files, both warm in the page cache.
# usage: bench/scan/cli-vs-cat.sh BUILD_DIR [COUNT]
# BUILD_DIR is a Release build with the benchmarks (it holds bin/kmfm-list and
# bench/kmfm_make_missions). Uses hyperfine when installed, else a timing loop.
set -eu

build=${1:?usage: cli-vs-cat.sh BUILD_DIR [COUNT]}
count=${2:-5000}
list="$build/bin/kmfm-list"
make="$build/bench/kmfm_make_missions"
[ -x "$list" ] || { echo "no $list" >&2; exit 1; }
[ -x "$make" ] || { echo "no $make" >&2; exit 1; }

# The tool is meant to stay light: no GUI libraries in its process.
if ldd "$list" | grep -Eqi 'libQt|libX11|libGL'; then
    echo "kmfm-list links GUI libraries:" >&2
    ldd "$list" | grep -Ei 'libQt|libX11|libGL' >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kmfm-cli-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
"$make" "$work/m" "$count" >/dev/null
lines=$("$list" --json "$work/m" | wc -l)
[ "$lines" -eq "$count" ] || { echo "kmfm-list listed $lines of $count missions" >&2; exit 1; }

if command -v hyperfine >/dev/null 2>&1; then
    hyperfine --warmup 3 --min-runs 20 --export-json "$work/times.json" \
        -n kmfm-list "$list --json $work/m" \
        -n cat "cat $work/m/*.mis"
    python3 - "$work/times.json" "$count" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
n = int(sys.argv[2])
k, c = r["kmfm-list"]["mean"], r["cat"]["mean"]
print(f"kmfm-list --json {k*1e3:.1f} ms ({k/n*1e6:.2f} us/file), cat {c*1e3:.1f} ms ({c/n*1e6:.2f} us/file), ratio {k/c:.2f}")
PY
else
    runs=20
    time_of() {
        best=
        i=0
        while [ $i -lt $runs ]; do
            start=$(date +%s%N)
            sh -c "$1" >/dev/null
            end=$(date +%s%N)
            t=$((end - start))
            if [ -z "$best" ] || [ $t -lt $best ]; then best=$t; fi
            i=$((i + 1))
        done
        echo $best
    }
    time_of "$list --json $work/m" >/dev/null   # warm the cache
    k=$(time_of "$list --json $work/m")
    c=$(time_of "cat $work/m/*.mis")
    awk -v k="$k" -v c="$c" -v n="$count" 'BEGIN {
        printf "best of '"$runs"': kmfm-list --json %.1f ms (%.2f us/file), cat %.1f ms (%.2f us/file), ratio %.2f\n",
            k / 1e6, k / n / 1e3, c / 1e6, c / n / 1e3, k / c }'
fi
