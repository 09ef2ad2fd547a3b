#!/usr/bin/env bash
# Prints how long a Ninja build's steps took, from the build folder's .ninja_log: the number of
# steps and their time added up (compiler time, not wall time: two run at once on two cores),
# then the slowest COUNT of them (default 10), each with its seconds.
#
#   scripts/slowest-units.sh BUILD_DIR [COUNT]
#
# A step that came from the compiler cache counts as the short step it was; run it after a build
# with an empty cache to see what compiling costs.
set -euo pipefail
dir=${1:?usage: $0 BUILD_DIR [COUNT]}
count=${2:-10}
log="$dir/.ninja_log"
if [ ! -f "$log" ]; then
    echo "slowest-units: no $log (not a Ninja build, or not built yet)"
    exit 0
fi
# A step built again is logged again: its last line holds.
sorted=$(awk -F'\t' '!/^#/ && NF >= 5 { took[$4] = $2 - $1 }
    END { for (step in took) printf "%d\t%s\n", took[step], step }' "$log" | sort -rn)
awk -F'\t' -v dir="$dir" '{ n++; total += $1 }
    END { printf "%s: %d steps, %.0f s of compiler time\n", dir, n, total / 1000 }' <<<"$sorted"
head -n "$count" <<<"$sorted" | awk -F'\t' '{ printf "  %7.1f s  %s\n", $1 / 1000, $2 }'
