# The checks' reading of tick lines ("TICK ..." a line; "#" lines are notes).
# Sourced by .ci/run; scripts/tests/tick_lines_test.sh tries it on small files.

# tick_lines_cover FILE FIRST LAST: FILE's tick lines are ticks FIRST, FIRST+1,
# ... in order, one a tick, and reach LAST at least; otherwise says where they
# stop or go wrong and fails. A missing or empty file fails too.
tick_lines_cover() {
  local file=$1 first=$2 last=$3
  if [[ ! -s $file ]]; then
    echo "$file: no tick lines (ticks $first to $last were asked for)"
    return 1
  fi
  awk -v file="$file" -v first="$first" -v last="$last" '
    /^#/ { next }
    {
      want = first + n
      if ($1 != want) { printf "%s:%d: tick %s where tick %d was due\n", file, NR, $1, want; bad = 1; exit }
      n++
    }
    END {
      if (bad) exit 1
      if (n == 0 || first + n - 1 < last) {
        printf "%s: the tick lines end at tick %d, short of tick %d\n", file, first + n - 1, last
        exit 1
      }
    }' "$file"
}
