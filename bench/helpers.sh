# Shell helpers shared by the benchmark scripts (bench/ab, bench/instructions,
# bench/side_by_side, bench/plot, bench/table): sourced, never run.

# The median of the numbers on standard input, one a line; of an even count,
# the mean of the middle two. Sorted as general numbers, so that "1e3" and
# "12.5" order as what they say.
median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The least of the numbers on standard input, one a line.
least() {
  sort -g | head -n 1
}

# A scratch directory for the calling script, removed when it exits, in
# `work`. With `memory`, it lies in a RAM file system where there is one
# (/dev/shm), so that the outputs written there cost little beside the work
# measured; otherwise in TMPDIR (default /tmp). $1 names it.
scratch_directory() {  # $1: name, $2: "memory" or nothing
  local base=${TMPDIR:-/tmp}
  if [ "${2:-}" = memory ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
  work=$(mktemp -d "$base/$1.XXXXXX")
  # shellcheck disable=SC2064  # the name is fixed now, on purpose
  trap "rm -rf '$work'" EXIT
}
