#!/usr/bin/env bash
# The CI's tick-line check fails on a missing, empty, short, gapped or
# misordered file and passes on one that covers the ticks asked for.
set -u
. "$(dirname "$0")/../../.ci/tick_lines.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# expect STATUS NAME CONTENT FIRST LAST
expect() {
  local status=$1 name=$2 content=$3 first=$4 last=$5 got
  [[ $name == missing ]] || printf '%b' "$content" >"$dir/$name"
  tick_lines_cover "$dir/$name" "$first" "$last" >"$dir/$name.out" 2>&1
  got=$?
  if (( (got == 0) != (status == 0) )); then
    echo "FAILED: $name (ticks $first-$last): status $got, wanted $status; it said: $(cat "$dir/$name.out")"
    failures=$(( failures + 1 ))
  fi
}

expect 1 missing "" 1 3
expect 1 empty "" 1 3
expect 1 notes_only "# undecided at tick 0\n" 1 3
expect 1 short "1 a\n2 b\n" 1 3
expect 1 gap "1 a\n3 b\n4 c\n" 1 3
expect 1 late_start "2 a\n3 b\n" 1 3
expect 1 repeated "1 a\n1 a\n2 b\n3 c\n" 1 3
expect 0 exact "1 a\n2 b\n3 c\n" 1 3
expect 0 longer "1 a\n2 b\n3 c\n4 d\n" 1 3
expect 0 with_notes "10001 a\n10002 b\n# undecided at tick 10002\n" 10001 10002

if (( failures > 0 )); then
  echo "$failures cases failed"
  exit 1
fi
echo "tick line checks behave"
