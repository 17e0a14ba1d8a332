#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each start-up program of the benchmark reaches its first paint and reports
# it, with accessibility off and on: a program that never sees its window
# painted would leave scripts/bench.sh waiting for ever. Nothing is timed.
#
#   startup_programs_test.sh DEMODATA BARE LIMIT KARUVEL
set -euo pipefail
demodata=$1
bare=$2
limit=$3
karuvel=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CACHE_HOME=$work/cache
"$demodata" "$work/demo" >/dev/null

failed=0
for accessible in 0 1; do
  for program in "$bare" "$limit" "$karuvel"; do
    name="$(basename "$program") (accessibility $accessible)"
    arguments=()
    [ "$program" != "$bare" ] && arguments=("$work/demo")
    status=0
    output=$(KARUVEL_BENCH_ACCESSIBLE=$accessible timeout 60 "$program" "${arguments[@]}" 2>"$work/stderr") ||
      status=$?
    if [ "$status" -ne 0 ]; then
      echo "FAIL: $name ended with $status (124: it never saw its paint)"
      cat "$work/stderr"
      failed=1
    fi
    for key in shown_ns rss_kib pss_kib maxrss_kib; do
      if ! grep -Eq "^$key=[0-9]+$" <<<"$output"; then
        echo "FAIL: $name did not report $key"
        failed=1
      fi
    done
  done
done
exit "$failed"
